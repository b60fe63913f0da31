/*
 * Divides a list's own sizeDelta into equal cells and pins each child to one, again on every
 * update.
 */
#include "content/ListLayout.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

#include <algorithm>

namespace rw::content {

void ListLayout::Arrange() {
    const auto* own = GetComponent<RectTransform>();
    if (!own || columns < 1) return;
    const Vec2 area = own->sizeDelta;
    const auto& children = GetTransform().Children();
    const int count = static_cast<int>(children.size());
    // Rounds up: 5 children in 2 columns give 3 rows. An empty list counts as one row, which keeps
    // the division below valid.
    const int rows = std::max(1, (count + columns - 1) / columns);
    const float width = (area.x - spacing * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    const float height =
        std::min(maxCellHeight, (area.y - spacing * static_cast<float>(rows - 1)) / static_cast<float>(rows));
    for (int i = 0; i < count; ++i) {
        auto* rect = children[static_cast<std::size_t>(i)]->Object().GetComponent<RectTransform>();
        // A child without a rectangle is skipped but still uses up its cell.
        if (!rect) continue;
        const int column = i % columns;
        const int row = i / columns;
        // Anchored at the top left, so lower rows get negative y.
        rect->anchorMin = rect->anchorMax = {0, 1};
        rect->pivot = {0, 1};
        rect->sizeDelta = {width, height};
        rect->anchoredPosition = {static_cast<float>(column) * (width + spacing),
                                  -static_cast<float>(row) * (height + spacing)};
    }
}

}  // namespace rw::content
