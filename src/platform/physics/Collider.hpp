// Collider: the base of the shapes an object carries in the physics world (circles so far,
// see CircleCollider). Game code reads it in contact handlers and query results.
//
// A collider takes part while its object is active in the hierarchy and the collider is enabled,
// and only when the world has a PhysicsWorld service (without one it does nothing). It belongs to
// the Rigidbody on its own object or on the nearest ancestor that has one; with none anywhere up
// the chain it is static. A collider whose body is disabled or not simulated takes no part.
// Offset and size are in the object's own space and scale with it; a non-uniform scale scales the
// offset per axis and the radius by the larger of |x| and |y|. A zero or negative size (or a
// zero scale) makes the collider inert: no contacts, never found by queries.
//
// Contact reports arrive as Component::OnTriggerBegin / OnTriggerEnd (at least one side is a
// trigger) and OnCollisionBegin (both solid) on every component of the collider's object and,
// when different, of its body's object; see PhysicsWorld for when and in which order.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

#include <cstdint>

namespace rw {

class PhysicsWorld;
class Rigidbody;

/// An axis-aligned box in world space.
struct Bounds2 {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
};

class Collider : public Component {
public:
    /// A copy keeps the shape settings and starts outside the physics world; it gets its own
    /// Box2D objects when it is enabled.
    Collider(const Collider& other);
    ~Collider() override;

    /// A trigger reports begin and end of overlaps and pushes nothing; a solid collider collides.
    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);

    /// The centre of the shape in the object's own space.
    Vec2 Offset() const { return _offset; }
    void SetOffset(const Vec2& offset);

    /// The Rigidbody this collider belongs to (on its object or the nearest ancestor, whether or
    /// not that body is enabled), or null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    /// Present in the physics world right now (enabled, shown, valid size, body simulated).
    bool IsInWorld() const;

    /// The shape's centre in world space, from the object's transform as it is now.
    Vec2 WorldCenter() const;
    /// The shape's radius in world units (0 for an inert collider).
    float WorldRadius() const;
    /// The world box around the shape.
    Bounds2 WorldBounds() const;

    /// Creation order among all colliders of the process (copies count as created when copied);
    /// contact reports and query results are ordered by it.
    std::uint64_t CreationIndex() const { return _creationIndex; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider();

    /// The shape's radius in the object's own space, before scaling.
    virtual float ShapeRadius() const = 0;
    /// To be called by a subclass when its shape changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    static constexpr std::uint32_t kNoSlot = 0xffffffffu;

    PhysicsWorld* _physics = nullptr;  // while registered
    std::uint32_t _slot = kNoSlot;     // place in the physics world's collider table
    std::uint64_t _creationIndex;
    Vec2 _offset{0, 0};
    bool _trigger = false;
};

}  // namespace rw
