/*
 * Passes a collider's settings and enabled state on to the PhysicsWorld implementation, which
 * holds the slot table. Setters store the value first, then ShapeChanged forwards it; while
 * unregistered, they only store. Enabling, disabling and shape changes end in Flush, which may run
 * contact handlers before the call returns.
 */
#include "platform/physics/Collider.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {
std::uint64_t gNextCreationIndex = 0;  // main thread only, like the whole engine
}

Collider::Collider() : _creationIndex(++gNextCreationIndex) {}

// _physics and _slot keep their defaults: with a copied slot, the copy's destructor would
// unregister the original's entry.
Collider::Collider(const Collider& other)
    : Component(other),
      _creationIndex(++gNextCreationIndex),
      _offset(other._offset),
      _trigger(other._trigger) {}

Collider::~Collider() {
    // Normally gone since OnDisable; leave quietly (no reports to a half-destroyed collider).
    if (_physics && _slot != kNoSlot) _physics->_impl->UnregisterCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (_trigger == trigger) return;
    _trigger = trigger;
    ShapeChanged();
}

void Collider::SetOffset(const Vec2& offset) {
    if (_offset == offset) return;
    _offset = offset;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!_physics || _slot == kNoSlot) return;
    PhysicsWorld::Impl& impl = *_physics->_impl;
    impl.ColliderChanged(*this);
    impl.Flush();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return PhysicsWorld::Impl::NearestBody(Object());
}

bool Collider::IsInWorld() const {
    return _physics && _slot != kNoSlot && _physics->_impl->colliders[_slot].attached;
}

Vec2 Collider::WorldCenter() const {
    const Vec3 center = GetTransform().TransformPoint(Vec3(_offset, 0));
    return {center.x, center.y};
}

float Collider::WorldRadius() const {
    const Vec3 scale = GetTransform().LossyScale();
    // Radius 0.5 at scale (-2, 3) gives 0.5 * 3 = 1.5; fabs keeps mirrored objects from getting a
    // negative radius.
    const float radius = ShapeRadius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
    // NaN fails the comparison and infinity the finite test, so both end as 0.
    return radius > 0 && std::isfinite(radius) ? radius : 0.0f;
}

Bounds2 Collider::WorldBounds() const {
    const Vec2 center = WorldCenter();
    const float radius = WorldRadius();
    return {center - Vec2(radius, radius), center + Vec2(radius, radius)};
}

void Collider::OnEnable() {
    PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>();
    if (!physics) return;
    physics->_impl->RegisterCollider(*this);
    physics->_impl->Flush();
}

void Collider::OnDisable() {
    if (!_physics) return;
    // Taken before unregistering, because _physics is set only while registered and Flush still
    // needs the implementation.
    PhysicsWorld::Impl& impl = *_physics->_impl;
    impl.UnregisterCollider(*this);
    impl.Flush();
}

}  // namespace rw
