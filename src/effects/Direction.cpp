#include "effects/Direction.hpp"

#include "platform/core/World.hpp"
#include "platform/input/VirtualJoystick.hpp"

namespace rw {
namespace {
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
    indicator->SetActive(glm::dot(direction, direction) >= kRestSquared);
    indicator->GetTransform().SetLocalPosition(Vec3(direction * _magnitude, 0));
}

}  // namespace rw
