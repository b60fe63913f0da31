// Selectable: the base of every interface element that takes the pointer (buttons, toggles,
// the virtual joystick). UiSystem finds the topmost one under a pointer when it goes down,
// sends it the drag while the pointer is held and a click when the pointer comes up over it.
// A selectable that is not interactable still covers what lies under it.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"

namespace rw {

class Image;

struct PointerEventData {
    int pointerId = 0;
    /// Pixels, top-left origin, y down.
    Vec2 screenPosition{0, 0};
    /// Canvas units, bottom-left origin, y up.
    Vec2 canvasPosition{0, 0};
    /// Screen pixels per canvas unit.
    float canvasScale = 1;
};

class Selectable : public Component {
public:
    bool interactable = true;
    /// The image tinted to show the pressed and disabled states (may be empty).
    Ref<Image> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// The arrow keys may focus it (the run's pause button is reached by Escape instead).
    bool navigable = true;
    /// Escape (pad B, Start) presses it while a pointer could: the panel's way back.
    bool cancel = false;
    /// Where the focus starts when the panel holding it is shown.
    bool firstFocus = false;

    Selectable() = default;
    Selectable(const Selectable& other);

    /// Interactable, enabled, on an active object, and not locked by a CanvasGroup above.
    bool IsInteractable() const;
    /// A pointer went down on it and has not come up.
    bool IsPressed() const { return _pressed; }
    /// The tint for targetGraphic now.
    Color Tint() const;

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    /// The pointer came up over it after going down on it (or a script tapped it).
    virtual void OnPointerClick() {}

    void OnDisable() override;

private:
    friend class UiSystem;
    bool _pressed = false;
};

}  // namespace rw
