/*
 * Widens a circle collider by a fixed share of its radius at creation, so growth is linear: 10
 * becomes 12, then 14.
 */
#include "combat/Magnet.hpp"

#include "platform/physics/CircleCollider.hpp"

namespace rw {

void Magnet::OnCreate() {
    CircleCollider* collider = GetComponent<CircleCollider>();
    _collider = collider;
    _startRadius = collider ? collider->Radius() : 0;
}

void Magnet::Upgrade() {
    if (CircleCollider* collider = _collider.Get())
        collider->SetRadius(collider->Radius() + kStep * _startRadius);
}

}  // namespace rw
