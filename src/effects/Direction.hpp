// Direction: an arrow that points where the joystick is pushed, placed at the push's share of
// _magnitude from its object's centre, turned to face that way, and hidden while the joystick
// rests.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class GameObject;
class VirtualJoystick;

class Direction : public Behaviour {
public:
    /// Distance of the arrow from the centre at full deflection, in world units.
    float _magnitude = 1;
    /// The scene's joystick, found at creation.
    Ref<VirtualJoystick> _joystick;
    /// The arrow: this object's first child, taken at creation.
    Ref<GameObject> _indicator;

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace rw
