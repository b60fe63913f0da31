#include "platform/input/VirtualJoystick.hpp"

#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/RectTransform.hpp"

namespace rw {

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
    if (input && input->JoystickOverride()) return *input->JoystickOverride();
    if (!IsActiveAndEnabled()) return {0, 0};
    if (_held) return glm::length(_drag) < deadZone ? Vec2(0, 0) : _drag;
    if (!input) return {0, 0};
    const Vec2 stick = input->GamepadStick();
    if (stick.x != 0 || stick.y != 0) return stick;
    return input->KeyDirection();
}

void VirtualJoystick::OnPointerDown(const PointerEventData& event) {
    _held = true;
    const auto* area = GetComponent<RectTransform>();
    const auto rect = area ? area->CanvasRect() : std::nullopt;
    _origin = floating || !rect ? event.canvasPosition : rect->Center();
    _drag = {0, 0};
    OnPointerDrag(event);
}

void VirtualJoystick::OnPointerDrag(const PointerEventData& event) {
    if (!_held) return;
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
    const auto* area = GetComponent<RectTransform>();
    const auto rect = area ? area->CanvasRect() : std::nullopt;
    if (RectTransform* base = background.Get()) {
        base->Object().SetActive(_held || !hideWhenReleased);
        const Vec2 centre = _held ? _origin : (rect ? rect->Center() : Vec2(0, 0));
        base->anchorMin = base->anchorMax = {0, 0};
        base->anchoredPosition = rect ? centre - rect->Min() : Vec2(0, 0);
    }
    if (RectTransform* knob = handle.Get()) {
        knob->anchorMin = knob->anchorMax = {0.5f, 0.5f};
        knob->anchoredPosition = _drag * radius;
    }
}

}  // namespace rw
