// PhysicsWorld: the 2D physics world of one World, over Box2D 2.4. Content and the app create it
// once with Install (it is then World::Service<PhysicsWorld>() and a WorldSystem of the frame);
// colliders and bodies find it themselves. Box2D's types never leave src/platform/physics.
//
// Each fixed step, after every behaviour's OnFixedUpdate (see the frame order in World.hpp):
//   (a) objects moved by anything but physics move their bodies; colliders pick up changed
//       offsets, sizes, scales, layers, parents and trigger flags;
//   (b) Box2D steps with kVelocityIterations and kPositionIterations (pairs with a static
//       trigger, which the bridge keeps itself, are tested just before, on the same poses);
//   (c) moving bodies write their positions back to their objects;
//   (d) the step's contact reports are delivered.
// Steps are discrete (no continuous collision: the field has no walls, and fast shots are
// triggers). A trigger pair never pushes either side, whatever the bodies.
// Contact reports: trigger begin and end where at least one collider is a trigger, collision
// begin where both are solid. Each goes first to the side whose collider was created first, then
// to the other; reports of one step are ordered by the creation order of the two colliders
// (the earlier collider of each pair, then the later). A side's report goes to every component of
// the collider's object and then, when different, of its body's object, with the other side's
// collider. Box2D's rule holds: at least one of the two bodies must be dynamic (a static or
// kinematic collider never touches another static or kinematic one).
//
// A touching trigger pair that stops interacting (a side hidden, disabled, destroyed, moved to a
// layer that does not interact, its body no longer simulated) gets its end report, also when one
// side is hidden or being destroyed (its components still get it). Reports caused outside a step
// (hiding, destroying, disabling during the frame) are delivered at once; those caused inside a
// report handler are delivered after the reports already waiting. Handlers may hide, destroy,
// move, re-parent or create objects and bodies: nothing Box2D owns changes while it is stepping,
// a report whose collider is gone is dropped, and a begin whose pair has ended before delivery is
// dropped together with that end. While a scene unloads no reports are delivered (but the World's
// destructor tells no system, so pairs ending while it tears down are still reported). Changing
// a body's type or a collider's trigger flag ends its touching pairs at once; those still touching
// begin again (with their new kind) in the next step.
//
// Queries see the physics world as it was after the last step, plus colliders and bodies added or
// changed since (and every object's pose after SyncTransforms). Triggers are found too, and so
// are far crowd bodies (below), on the poses the last step left them at.
//
// The far crowd. A dynamic body of fixed rotation marked as crowd (Rigidbody::SetCrowd) may be
// simulated simply while it is far from what the player sees: content tells the view each fixed
// step (SetView) and how much around it is simulated in full (SetCrowdDetail). A crowd body
// farther out than the view grown by margin + hysteresis, and farther than guestReach +
// hysteresis from every moving body that is no crowd and has a solid collider meeting it (the
// mage, a companion), goes *far* at the start of a step: it leaves Box2D and the bridge moves it
// by the velocity game code gives it, pushed apart from the crowd round it, so the far crowd
// keeps its spacing. It comes back, with its pose and velocity, in the first step that finds it
// inside the view grown by margin or within guestReach of such a body, before Box2D steps. A
// far body:
//   - meets the static triggers as before, on its far pose (the spawn circle still brings it back
//     onto its ring), and is found by the queries;
//   - meets moving bodies whose colliders that meet the crowd are all triggers (a shot, a zone)
//     as in Box2D: same test, same poses, same reports, without being held in Box2D for them;
//   - keeps the trigger pairs it touched when it went far until they part (their end reported
//     then, as Box2D would), and begins no new pair with other crowd bodies; going far reports
//     nothing, and a pair it still touches when it comes back is not begun again;
//   - the solid pairs of two crowd bodies found touching in the step one of them comes back
//     begin unreported (the far crowd was kept abutting, so they are taken as touching all
//     along); its other pairs begin as new ones;
//   - does not turn and is pushed by nothing but the spacing: only nobody sees it.
// The hand-overs are decided in body order on the poses of the step's start: the same run gives
// the same poses.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/core/PoolAllocator.hpp"
#include "platform/core/WorldSystem.hpp"
#include "platform/physics/Layers.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace rw {

class Collider;
class Rigidbody;
class World;

class PhysicsWorld final : public WorldSystem {
public:
    // A chasing crowd is most of what Box2D solves. Six velocity and two position iterations
    // leave its touching bodies overlapping 0.021 units deep on average where eight and three
    // leave 0.017 (under a pixel on a phone), for about a seventh less of Box2D's step.
    static constexpr int kVelocityIterations = 6;
    static constexpr int kPositionIterations = 2;
    /// Poses farther than this from the origin are clamped (Box2D loses precision long before).
    static constexpr float kMaxCoordinate = 1.0e6f;

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    /// Creates the physics world of `world`, provides it as its service and adds it to its frame.
    /// It lives as long as the world.
    static PhysicsWorld& Install(World& world);

    // ---- Collision matrix (all pairs interact until content says otherwise) ----------------

    /// Whether colliders on layers `a` and `b` interact (touch, collide, report); symmetric.
    void SetLayersInteract(int a, int b, bool interact);
    bool LayersInteract(int a, int b) const;
    /// The layers that interact with `layer`.
    LayerMask InteractionMask(int layer) const;

    // ---- The far crowd (all off until content sets a view) ---------------------------------

    struct CrowdDetail {
        bool enabled = false;
        /// Around the view: crowd bodies within are simulated in full.
        float margin = 0;
        /// How much farther out a crowd body must be before it goes far, so one on the edge
        /// does not go and come back every step.
        float hysteresis = 0;
        /// Around every moving body that is no crowd, between the edges of their circles.
        float guestReach = 0;
    };
    /// Settings that are not finite or negative count as 0. Switching it off brings every far
    /// body back at the next step.
    void SetCrowdDetail(const CrowdDetail& detail);
    const CrowdDetail& GetCrowdDetail() const;
    /// The rectangle the player sees, told before each step (half extents negative or not finite:
    /// no view, and nothing goes far).
    void SetView(const Vec2& centre, const Vec2& halfExtents);
    /// Crowd bodies that are far now, and how many times one went far or came back so far.
    int FarBodyCount() const;
    long long HandOverCount() const;

    // ---- Queries (order: collider creation order) --------------------------------------------

    /// The first collider, in creation order, whose shape overlaps the circle (touching counts)
    /// and whose object's layer is in `mask`; null if none. A negative or non-finite radius finds
    /// nothing.
    Collider* OverlapCircle(const Vec2& center, float radius, LayerMask mask = kAllLayers) const;
    /// Whether any collider overlaps, as above.
    bool AnyOverlap(const Vec2& center, float radius, LayerMask mask = kAllLayers) const;
    /// Every such collider, in creation order, into `results` (cleared first; its storage is
    /// reused, so a kept list allocates nothing, and a list of a destroyed shot goes back to the
    /// memory pool for the next shot). Returns the count. The pointers are valid until the end
    /// of the frame at most.
    std::size_t OverlapCircleAll(const Vec2& center, float radius, LayerMask mask,
                                 PooledVector<Collider*>& results) const;
    PooledVector<Collider*> OverlapCircleAll(const Vec2& center, float radius,
                                             LayerMask mask = kAllLayers) const;

    /// Brings every body and collider up to the objects' current poses now, as the next step
    /// would (pending reports caused by it are delivered at once).
    void SyncTransforms();

    // ---- Diagnostics ----------------------------------------------------------------------

    int BodyCount() const;
    int ColliderCount() const;  // registered colliders, inert ones included
    int TouchingContactCount() const;

    // ---- WorldSystem ----------------------------------------------------------------------

    void OnFrameBegin(World&) override;
    void OnFixedStep(World&, float dt) override;
    void OnFrameEnd(World&) override;
    void OnSceneUnloading(World&) override;

    struct Impl;  // private: src/platform/physics/PhysicsWorldImpl.hpp

private:
    friend class Collider;
    friend class Rigidbody;

    std::unique_ptr<Impl> _impl;
};

}  // namespace rw
