/*
 * Turns presses and drags in canvas units into a deflection, and picks which source steers. The
 * pointer handlers share _held, _origin and _drag: a press sets the centre, drags are measured
 * from it, and a release or disable clears the deflection. PlacePictures positions the pictures
 * from that state.
 */
#include "platform/input/VirtualJoystick.hpp"

#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/RectTransform.hpp"

namespace rw {
namespace {

/// The touch area in canvas units (empty when the joystick is under no canvas).
Rect AreaOf(const Component& joystick) {
    if (const auto* area = joystick.GetComponent<RectTransform>()) {
        if (const auto rect = area->CanvasRect()) return *rect;
    }
    return {};
}

}  // namespace

// The press state is left out, so a copy made mid-drag starts at rest.
VirtualJoystick::VirtualJoystick(const VirtualJoystick& other)
    : Selectable(other),
      radius(other.radius),
      floating(other.floating),
      deadZone(other.deadZone),
      hideWhenReleased(other.hideWhenReleased),
      background(other.background),
      handle(other.handle) {}

Vec2 VirtualJoystick::Direction() const {
    const Input* input = Input::Of(GetWorld());
    // Tested before the enabled check, so an override also drives a disabled joystick.
    if (input && input->JoystickOverride()) return *input->JoystickOverride();
    if (!IsActiveAndEnabled()) return {0, 0};
    // While held, a centred stick gives zero instead of falling through to gamepad or keys.
    // Nothing is rescaled: with deadZone 0.2, a deflection of 0.3 stays 0.3.
    if (_held) return glm::length(_drag) < deadZone ? Vec2(0, 0) : _drag;
    if (!input) return {0, 0};
    const Vec2 stick = input->GamepadStick();
    if (stick.x != 0 || stick.y != 0) return stick;
    return input->KeyDirection();
}

void VirtualJoystick::OnPointerDown(const PointerEventData& event) {
    _held = true;
    _origin = floating ? event.canvasPosition : AreaOf(*this).Center();
    _drag = {0, 0};
    // When not floating, the press itself deflects: 40 units right of the centre with radius 80
    // gives (0.5, 0).
    OnPointerDrag(event);
}

void VirtualJoystick::OnPointerDrag(const PointerEventData& event) {
    if (!_held) return;
    // Avoids dividing by a zero radius.
    const float reach = radius > 0 ? radius : 1;
    _drag = ClampLength((event.canvasPosition - _origin) / reach, 1);
    PlacePictures();
}

void VirtualJoystick::OnPointerUp(const PointerEventData&) {
    _held = false;
    _drag = {0, 0};
    PlacePictures();
}

void VirtualJoystick::OnEnable() {
    _held = false;
    _drag = {0, 0};
    PlacePictures();
}

void VirtualJoystick::OnDisable() {
    Selectable::OnDisable();
    _held = false;
    _drag = {0, 0};
}

void VirtualJoystick::PlacePictures() const {
    // The background is a child of the touch area, the handle a child of the background.
    const Rect area = AreaOf(*this);
    if (RectTransform* base = background.Get()) {
        base->Object().SetActive(_held || !hideWhenReleased);
        base->anchorMin = base->anchorMax = {0, 0};
        // The position is relative to the area's minimum corner: _origin (180, 90) with Min (100,
        // 50) gives (80, 40).
        base->anchoredPosition = (_held ? _origin : area.Center()) - area.Min();
    }
    if (RectTransform* knob = handle.Get()) {
        knob->anchorMin = knob->anchorMax = {0.5f, 0.5f};
        knob->anchoredPosition = _drag * radius;
    }
}

}  // namespace rw
