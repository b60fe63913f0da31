#include "effects/Conveyor.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"

#include <algorithm>

namespace rw {

Conveyor::Conveyor(const Conveyor& other)
    : Behaviour(other), _magnitude(other._magnitude), _targetLayer(other._targetLayer) {}

void Conveyor::OnTriggerBegin(Collider& other) {
    if (other.Object().Layer() != _targetLayer) return;
    _targets.emplace_back(other.GetTransform());
}

void Conveyor::OnTriggerEnd(Collider& other) {
    // Not filtered by layer: an object that changed layer while inside (the mage turning
    // invulnerable) would otherwise never leave the list and be pushed for ever.
    const Transform* leaving = &other.GetTransform();
    const auto it = std::find_if(_targets.begin(), _targets.end(),
                                 [&](const Ref<Transform>& target) { return target.Get() == leaving; });
    if (it != _targets.end()) _targets.erase(it);
}

void Conveyor::OnUpdate() {
    // A target destroyed without an end report (its whole scene going) is simply dropped.
    std::erase_if(_targets, [](const Ref<Transform>& target) { return !target; });
    const Vec3 push = GetTransform().Up() * (_magnitude * GetWorld().Time().DeltaTime());
    for (const Ref<Transform>& target : _targets) target->Translate(push);
}

}  // namespace rw
