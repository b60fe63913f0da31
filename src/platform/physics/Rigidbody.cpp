/*
 * Holds a body's settings and passes changes on to the physics world's body table while the body
 * has a slot there. Most setters store the value first, then stop if _physics or _slot is unset,
 * so settings survive time outside the world and are there to be read on entry. Linear velocity is
 * different: it lives in _velocity outside, in the Box2D body inside, and in the crowd point while
 * far, so it must be read through Velocity(). OnEnable and OnDisable set and clear _physics, and
 * steps that add, remove or reattach colliders finish with Flush.
 */
#include "platform/physics/Rigidbody.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

#include <cmath>

namespace rw {
namespace {

bool IsFinite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enumerators, which then counts as static.
    return b2_staticBody;
}

}  // namespace

// Velocities come through the accessors because the source's own fields can be stale while it is
// in the world. _physics, _slot and _farIndex keep their defaults, so the copy never shares the
// source's slot.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      _velocity(other.Velocity()),
      _type(other._type),
      _angularVelocity(other.AngularVelocity()),
      _mass(other._mass),
      _linearDamping(other._linearDamping),
      _fixedRotation(other._fixedRotation),
      _simulated(other._simulated),
      _crowd(other._crowd) {}

Rigidbody::~Rigidbody() {
    if (_physics && _slot != kNoSlot) _physics->_impl->RemoveRigidbody(*this);
}

void Rigidbody::SetType(BodyType type) {
    if (_type == type) return;
    _type = type;
    // Without this, a body outside the world would regain its old speed when switched back to a
    // moving type.
    if (type == BodyType::Static) {
        _velocity = Vec2(0, 0);
        _angularVelocity = 0;
    }
    if (!_physics || _slot == kNoSlot) return;
    PhysicsWorld::Impl& impl = *_physics->_impl;
    if (impl.bodies[_slot].far) impl.ComeBack(_slot);
    // Its colliders leave and come back: their touching pairs end here and those still touching
    // begin again in the next step, and a static body's triggers stay out of Box2D.
    std::vector<std::uint32_t> attached;
    // The indices are copied out before the first Detach, so the walk does not rely on the
    // nextOnBody links surviving it; the same list brings the colliders back at the end.
    for (std::uint32_t c = impl.bodies[_slot].firstCollider; c != physics_detail::kNone;
         c = impl.colliders[c].nextOnBody) {
        attached.push_back(c);
    }
    for (const std::uint32_t c : attached) impl.Detach(impl.colliders[c]);
    physics_detail::BodySlot& slot = impl.bodies[_slot];
    slot.type = ToBox2D(type);
    if (type == BodyType::Static) {
        // Nothing is on it now; a solid collider coming back makes a static Box2D body again.
        if (slot.body) impl.world.DestroyBody(slot.body);
        slot.body = nullptr;
    } else if (slot.body) {
        slot.body->SetType(slot.type);
        PhysicsWorld::Impl::SeekNewPairs(*slot.body);
    } else {
        // A moving body needs a Box2D body even with no collider, since Velocity and SetVelocity
        // use it without a null check.
        impl.EnsureBox2DBody(_slot);
    }
    impl.SetWritesBack(_slot, type != BodyType::Static);
    impl.ApplyMass(impl.bodies[_slot]);
    impl.UpdateCrowdMembership(_slot);
    // Must follow the change of slot.type: TakeRole picks a trigger's role from it.
    for (const std::uint32_t c : attached) impl.Refresh(c);
    impl.Flush();
}

Vec2 Rigidbody::Velocity() const {
    // Tested before the slot, because a static body in the world may have no Box2D body to ask.
    if (_type == BodyType::Static) return {0, 0};
    if (_physics && _slot != kNoSlot) {
        // A far body's velocity lies with the far crowd's, not in its slot or Box2D body.
        const PhysicsWorld::Impl& impl = *_physics->_impl;
        const b2Vec2& v = _farIndex != kNoSlot ? impl.crowdPoints[_farIndex].velocity
                                               : impl.bodies[_slot].body->GetLinearVelocity();
        return {v.x, v.y};
    }
    return _velocity;
}

void Rigidbody::SetVelocity(const Vec2& velocity) {
    // One bad component drops the whole vector: (NaN, 5) becomes (0, 0), not (0, 5).
    const Vec2 v = IsFinite(velocity) ? velocity : Vec2(0, 0);
    if (_type == BodyType::Static) return;
    if (_physics && _slot != kNoSlot) {
        PhysicsWorld::Impl& impl = *_physics->_impl;
        if (_farIndex != kNoSlot) {
            impl.crowdPoints[_farIndex].velocity.Set(v.x, v.y);
        } else {
            impl.bodies[_slot].body->SetLinearVelocity(b2Vec2(v.x, v.y));
        }
    } else {
        _velocity = v;
    }
}

float Rigidbody::AngularVelocity() const {
    if (_type == BodyType::Static || _fixedRotation) return 0;
    // No far case is needed: far bodies have fixed rotation and have returned 0 above. Box2D works
    // in radians, so pi per second reads as 180.
    if (_physics && _slot != kNoSlot)
        return _physics->_impl->bodies[_slot].body->GetAngularVelocity() * kRadToDeg;
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = std::isfinite(degreesPerSecond) ? degreesPerSecond : 0.0f;
    if (_type == BodyType::Static || _fixedRotation) return;
    if (_physics && _slot != kNoSlot) {
        _physics->_impl->bodies[_slot].body->SetAngularVelocity(_angularVelocity * kDegToRad);
    }
}

void Rigidbody::SetFixedRotation(bool fixed) {
    if (_fixedRotation == fixed) return;
    // Read while the old flag still holds: a body being released reads 0 here and so starts
    // turning from rest.
    _angularVelocity = AngularVelocity();
    _fixedRotation = fixed;
    if (!_physics || _slot == kNoSlot) return;
    PhysicsWorld::Impl& impl = *_physics->_impl;
    b2Body* body = impl.bodies[_slot].body;
    if (!body) return;  // static, and no Box2D body yet: it is made with the flag
    // Only bodies of fixed rotation may be far, so it returns to Box2D before the flag changes.
    if (impl.bodies[_slot].far) impl.ComeBack(_slot);
    body->SetFixedRotation(fixed);
    // Box2D's SetFixedRotation recomputes the mass from the fixtures and zeroes the spin, so both
    // are set again after it.
    impl.ApplyMass(impl.bodies[_slot]);
    if (!fixed && _type != BodyType::Static) body->SetAngularVelocity(_angularVelocity * kDegToRad);
    impl.UpdateCrowdMembership(_slot);
}

void Rigidbody::SetCrowd(bool crowd) {
    if (_crowd == crowd) return;
    _crowd = crowd;
    // The flag alone does not decide membership; type and rotation count too, so SetType and
    // SetFixedRotation ask again as well.
    if (_physics && _slot != kNoSlot) _physics->_impl->UpdateCrowdMembership(_slot);
}

bool Rigidbody::IsFar() const {
    return _farIndex != kNoSlot;
}

void Rigidbody::SetMass(float mass) {
    _mass = std::isfinite(mass) && mass > 0 ? mass : 1.0f;
    if (_physics && _slot != kNoSlot) _physics->_impl->ApplyMass(_physics->_impl->bodies[_slot]);
}

void Rigidbody::SetLinearDamping(float damping) {
    _linearDamping = std::isfinite(damping) && damping > 0 ? damping : 0.0f;
    if (!_physics || _slot == kNoSlot) return;
    PhysicsWorld::Impl& impl = *_physics->_impl;
    const physics_detail::BodySlot& slot = impl.bodies[_slot];
    if (slot.body) slot.body->SetLinearDamping(_linearDamping);
    // A crowd point carries its own copy of the damping, which would go stale if only the Box2D
    // body were told.
    if (slot.crowdIndex != physics_detail::kNone) impl.crowdPoints[slot.crowdIndex].damping = _linearDamping;
}

void Rigidbody::SetSimulated(bool simulated) {
    if (_simulated == simulated) return;
    _simulated = simulated;
    // While disabled only the flag changes; OnEnable reads it later. _physics stays set on an
    // enabled body that is not simulated, which is why other methods test _slot too.
    if (!_physics || !IsActiveAndEnabled()) return;
    PhysicsWorld::Impl& impl = *_physics->_impl;
    if (simulated) {
        impl.AddRigidbody(*this);
    } else {
        impl.RemoveRigidbody(*this);
    }
    impl.Flush();
}

void Rigidbody::OnCreate() {
    // Colliders below that were static until now belong to this body from here on.
    if (PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>()) {
        physics->_impl->ReattachSubtree(Object(), this);
        physics->_impl->Flush();
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>();
    if (!physics) return;
    _physics = physics;
    PhysicsWorld::Impl& impl = *physics->_impl;
    if (_simulated) {
        impl.AddRigidbody(*this);
    } else {
        impl.ReattachSubtree(Object(), this);
    }
    impl.Flush();
}

void Rigidbody::OnDisable() {
    if (!_physics) return;
    PhysicsWorld::Impl& impl = *_physics->_impl;
    impl.RemoveRigidbody(*this);
    // Cleared only after the removal; Flush still works through the local reference.
    _physics = nullptr;
    impl.Flush();
}

void Rigidbody::OnDestroy() {
    // Set before reattaching, so that the colliders below pass over this body and look further up.
    // The service is looked up afresh because OnDisable clears _physics.
    _dying = true;
    if (PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>()) {
        physics->_impl->ReattachSubtree(Object(), this);
        physics->_impl->Flush();
    }
}

void Rigidbody::FetchVelocityAhead() const {
    // The first and the last field they read: one line as the fields lie now, and still all of
    // it should they ever straddle two.
    __builtin_prefetch(&_physics);
    __builtin_prefetch(&_type);
}

}  // namespace rw
