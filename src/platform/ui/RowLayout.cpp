#include "platform/ui/RowLayout.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextMetrics.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rw {
namespace {

/// Canvas units `text` takes on one line at its own size.
float NaturalWidth(const Text& text, TextMetrics& metrics) {
    TextLayoutRequest request;
    request.box = {1e9f, 1e9f};
    request.pixelSize = request.minPixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize)));
    request.wrap = false;
    const TextLayout layout = LayOutText(text.Codepoints(), request, metrics);
    // The size is in canvas units at one pixel per unit; rounding gets a unit of room.
    return static_cast<float>(layout.Width()) * text.fontSize / static_cast<float>(request.pixelSize) + 2;
}

}  // namespace

void RowLayout::Arrange() {
    const auto* own = GetComponent<RectTransform>();
    if (!own) return;
    const std::optional<Rect> area = own->CanvasRect();
    const Vec3 scale = GetTransform().LossyScale();
    // The row's own width in its own units (CanvasRect includes the scales above it).
    const float rowWidth = area ? area->width / std::max(1e-3f, std::abs(scale.x)) : own->sizeDelta.x;
    TextMetrics& metrics = TextMetrics::Of(GetWorld());

    struct Item {
        RectTransform* rect;
        float width;
        bool flexible;
    };
    std::vector<Item> items;
    for (const Transform* child : GetTransform().Children()) {
        GameObject& object = child->Object();
        if (!object.ActiveSelf()) continue;
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect) continue;
        const Text* text = object.GetComponent<Text>();
        if (text && text->Enabled()) {
            items.push_back({rect, NaturalWidth(*text, metrics), true});
        } else {
            items.push_back({rect, rect->sizeDelta.x, false});
        }
    }
    if (items.empty()) return;
    const float room = std::max(0.0f, rowWidth - 2 * padding - spacing * static_cast<float>(items.size() - 1));
    float fixed = 0, flexible = 0;
    for (const Item& item : items) (item.flexible ? flexible : fixed) += item.width;
    if (fixed + flexible > room && flexible > 0) {
        // The texts give way, in proportion to their length; each then shrinks to its share.
        const float share = std::max(0.0f, room - fixed) / flexible;
        for (Item& item : items) {
            if (item.flexible) item.width *= share;
        }
    }
    float used = spacing * static_cast<float>(items.size() - 1);
    for (const Item& item : items) used += item.width;
    float x = padding;
    if (alignment == RowAlignment::Center) x = std::max(padding, (rowWidth - used) * 0.5f);
    if (alignment == RowAlignment::End) x = std::max(padding, rowWidth - padding - used);
    for (const Item& item : items) {
        RectTransform& rect = *item.rect;
        // Only across: a child keeps how it sits (or stretches) vertically.
        rect.anchorMin.x = rect.anchorMax.x = 0;
        rect.pivot.x = 0;
        rect.anchoredPosition.x = x;
        rect.sizeDelta.x = item.width;
        x += item.width + spacing;
    }
}

}  // namespace rw
