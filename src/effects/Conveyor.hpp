// Conveyor: an area that pushes the objects of one physics layer standing in it along the
// conveyor's own up direction. Its object carries a trigger collider that marks the area; every
// collider of the target layer that enters is listed (an object entering with two colliders is
// pushed twice as fast).
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

#include <vector>

namespace rw {

class Transform;

class Conveyor : public Behaviour {
public:
    /// Pushing speed in world units per second.
    float _magnitude = 0;
    /// Physics layer number (not a mask) of the objects pushed.
    int _targetLayer = 0;
    /// The transforms being pushed, one entry per collider in the area.
    std::vector<Ref<Transform>> _targets;

    Conveyor() = default;
    /// A copy starts with no targets: what stands in the original's area is not in the copy's.
    Conveyor(const Conveyor& other);

    void OnTriggerBegin(Collider& other) override;
    void OnTriggerEnd(Collider& other) override;
    void OnUpdate() override;
};

}  // namespace rw
