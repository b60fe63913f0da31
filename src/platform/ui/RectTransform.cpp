/*
 * Resolves anchors, pivot and offsets into a rectangle. LocalRect handles one level against a
 * given parent; the canvas and screen queries take their answer from the interface system's
 * placement.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiSystem.hpp"

namespace rw {

Rect RectTransform::LocalRect(const Rect& parentRect) const {
    const Vec2 parentMin = parentRect.Min();
    const Vec2 parentSize = parentRect.Size();
    const Vec2 spanMin = parentMin + parentSize * anchorMin;
    const Vec2 spanMax = parentMin + parentSize * anchorMax;
    // With anchors 0 and 1 across a 540-wide parent, a sizeDelta of -40 gives 500; with a centred
    // pivot and no offset, the left edge is then 270 - 250 = 20.
    const Vec2 size = spanMax - spanMin + sizeDelta;
    const Vec2 reference = spanMin + (spanMax - spanMin) * pivot;
    const Vec2 min = reference + anchoredPosition - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

Canvas* RectTransform::GetCanvas() const {
    return Object().GetComponentInParent<Canvas>();
}

std::optional<Rect> RectTransform::CanvasRect() const {
    const UiSystem* system = UiSystem::Of(GetWorld());
    // A world without an interface system is placed as if its screen were 540x960.
    const auto placement = system ? system->Place(*this) : UiSystem::PlaceFor(*this, {540, 960});
    if (!placement) return std::nullopt;
    return placement->canvasRect;
}

std::optional<Rect> RectTransform::ScreenRect() const {
    const UiSystem* system = UiSystem::Of(GetWorld());
    const auto placement = system ? system->Place(*this) : UiSystem::PlaceFor(*this, {540, 960});
    if (!placement) return std::nullopt;
    return placement->screenRect;
}

}  // namespace rw
