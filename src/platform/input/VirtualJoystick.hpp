// VirtualJoystick: the on-screen stick that steers the mage. A touch (or the mouse) that goes
// down on its area sets the stick's centre there (or at the area's centre when not floating);
// dragging deflects it, `radius` canvas units being full deflection. The direction has length
// up to 1 and is zero when released. Keys (WASD, arrows) and a gamepad's left stick steer it
// too when no pointer holds it; a script override wins over everything.
//
// Its object's RectTransform is the touch area; `background` and `handle` are its pictures,
// moved to follow the touch and hidden while released when hideWhenReleased.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/Selectable.hpp"

namespace rw {

class RectTransform;

class VirtualJoystick : public Selectable {
public:
    /// Canvas units of drag for full deflection.
    float radius = 80;
    /// The stick centres where the touch went down; otherwise at the area's centre.
    bool floating = true;
    /// Deflections shorter than this (0..1) count as none.
    float deadZone = 0;
    bool hideWhenReleased = true;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    VirtualJoystick() = default;
    VirtualJoystick(const VirtualJoystick& other);

    /// Length up to 1; zero at rest.
    Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    /// A pointer holds it.
    bool IsHeld() const { return _held; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlacePictures() const;

    bool _held = false;
    Vec2 _origin{0, 0};  // canvas units
    Vec2 _drag{0, 0};    // deflection, clamped to length 1
};

}  // namespace rw
