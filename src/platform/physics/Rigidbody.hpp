// Rigidbody: makes an object (and the colliders on it and below it) move under the physics
// world. Dynamic bodies are moved by their velocity and pushed by solid contacts; kinematic ones
// move by their velocity only and push without being pushed; static ones stay where their object
// is. There is no gravity. Rotation is fixed unless asked for.
//
// Pose sync: whenever the object's world pose is changed by anything but the physics world (its
// own move, a parent's move, re-parenting, being shown, a scale change) the body is moved there
// before the next physics step; after each step moving bodies write their position back.
// The body exists while the component is enabled, its object is active in the hierarchy and it is
// simulated; the velocity is kept while it is away. Without a PhysicsWorld service it is inert.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

#include <cstdint>

namespace rw {

class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    /// A copy keeps every setting and the current velocity, and starts without a Box2D body.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    BodyType Type() const { return _type; }
    void SetType(BodyType type);

    /// World units per second. A value that is not finite is taken as zero. Static bodies keep 0.
    Vec2 Velocity() const;
    void SetVelocity(const Vec2& velocity);

    /// Degrees per second, counter-clockwise; only with FixedRotation() false.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// True (the default): contacts never turn the body.
    bool FixedRotation() const { return _fixedRotation; }
    void SetFixedRotation(bool fixed);

    /// Mass of a dynamic body, 1 by default; zero, negative or not finite counts as 1.
    float Mass() const { return _mass; }
    void SetMass(float mass);

    /// Velocity damping per second (0: none); negative or not finite counts as 0.
    float LinearDamping() const { return _linearDamping; }
    void SetLinearDamping(float damping);

    /// False: the body and its colliders leave the physics world (their touching pairs end).
    bool Simulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    /// A crowd body may be simulated simply while it is far from what the player sees (see
    /// PhysicsWorld.hpp): only a dynamic one of fixed rotation. Off by default; a copy keeps it.
    bool Crowd() const { return _crowd; }
    void SetCrowd(bool crowd);
    /// Far from the view and moved by the bridge, out of Box2D, right now.
    bool IsFar() const;

    /// Present in the physics world right now.
    bool IsInWorld() const { return _slot != kNoSlot; }

    void OnCreate() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class PhysicsWorld;

    static constexpr std::uint32_t kNoSlot = 0xffffffffu;

    // The Component part fills a component's first cache line but for 8 bytes; they hold a
    // field read only while the body is outside the world, so what Velocity and SetVelocity read
    // (each enemy's chase, every physics step) lies in the second line alone.
    Vec2 _velocity{0, 0};               // while outside the world; the Box2D body holds it inside
    PhysicsWorld* _physics = nullptr;   // while in the world
    std::uint32_t _slot = kNoSlot;      // place in the physics world's body table
    std::uint32_t _farIndex = kNoSlot;  // its place in the far crowd while far (IsFar)
    BodyType _type = BodyType::Dynamic;
    float _angularVelocity = 0;
    float _mass = 1;
    float _linearDamping = 0;
    bool _fixedRotation = true;
    bool _simulated = true;
    bool _crowd = false;
    bool _dying = false;  // destruction step has run: colliders below look further up

public:
    /// For a step that is about to move the body, a few calls ahead: starts loading what of this
    /// component Velocity and SetVelocity read. A prefetch only: it changes nothing.
    void FetchVelocityAhead() const;
};

}  // namespace rw
