// RectTransform: where an interface element stands, as a rectangle relative to its parent's.
// The anchors are fractions of the parent rectangle (equal anchors pin a point; different ones
// stretch); the pivot is the element's own reference point as a fraction of its size; the
// offset moves the pivot from the anchors' reference point; size adds to the anchored span.
// The object's Transform local scale scales the element (and its children) about its pivot,
// so animations can pop and shrink panels. Rotation is not used by the interface.
//
// blocksPointer marks a panel: while it is shown, pointers on it never reach what lies below.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/Rect.hpp"

#include <optional>

namespace rw {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Pivot offset from the anchors' reference point, canvas units.
    Vec2 anchoredPosition{0, 0};
    /// Size beyond the anchored span, canvas units (the plain size when the anchors are equal).
    Vec2 sizeDelta{100, 100};
    bool blocksPointer = false;

    /// Fills the parent rectangle.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        anchoredPosition = {0, 0};
        sizeDelta = {0, 0};
    }
    /// Pins to one anchor point with a fixed size.
    void Pin(const Vec2& anchor, const Vec2& size, const Vec2& offset = {0, 0}) {
        anchorMin = anchorMax = anchor;
        sizeDelta = size;
        anchoredPosition = offset;
    }

    /// The element's rectangle in parent units before its own scale, given the parent's.
    Rect LocalRect(const Rect& parentRect) const;

    /// The canvas this element is drawn on (nearest ancestor, itself included), or null.
    Canvas* GetCanvas() const;
    /// The rectangle in canvas units (bottom-left origin, y up), scales applied; empty when
    /// the element is under no canvas.
    std::optional<Rect> CanvasRect() const;
    /// The rectangle in screen pixels (top-left origin, y down) for the world's screen size.
    std::optional<Rect> ScreenRect() const;
};

}  // namespace rw
