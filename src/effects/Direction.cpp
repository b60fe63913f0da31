/*
 * Looks the joystick and the arrow up once at creation, then shows, places and turns the arrow
 * from the joystick's direction each frame.
 */
#include "effects/Direction.hpp"

#include "platform/core/World.hpp"
#include "platform/input/VirtualJoystick.hpp"

#include <cmath>

namespace rw {
namespace {
// Compared with a squared length, so the push itself must reach 1e-5.
constexpr float kRestSquared = 1e-10f;
}

void Direction::OnCreate() {
    _joystick = GetWorld().FindObjectOfType<VirtualJoystick>();
    if (GetTransform().ChildCount() > 0) _indicator = GetTransform().Child(0).Object();
}

void Direction::OnUpdate() {
    GameObject* indicator = _indicator.Get();
    if (!indicator) return;
    const VirtualJoystick* joystick = _joystick.Get();
    const Vec2 direction = joystick ? joystick->Direction() : Vec2(0, 0);
    const bool pushed = glm::dot(direction, direction) >= kRestSquared;
    indicator->SetActive(pushed);
    indicator->GetTransform().SetLocalPosition(Vec3(direction * _magnitude, 0));
    // The arrow's picture points up; turned, it points the way the mage is pushed.
    if (pushed) {
        // atan2 counts from the right, the picture from up: a push right gives 0 - 90 = -90
        // degrees, a push up 90 - 90 = 0.
        const float degrees = glm::degrees(std::atan2(direction.y, direction.x)) - 90.0f;
        indicator->GetTransform().SetLocalEulerAngles({0, 0, degrees});
    }
}

}  // namespace rw
