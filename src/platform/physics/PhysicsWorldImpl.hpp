// PhysicsWorldImpl: the private half of PhysicsWorld — the Box2D world and the tables that tie its
// bodies and fixtures to our components, the pose sync and the contact report queue. Only the
// .cpp files of src/platform/physics include it; it is the one place Box2D's headers come in.
//
// Components hold slot indices, never Box2D pointers. A slot's Collider* / Rigidbody* is valid
// while the slot is in use: components leave their slot in OnDisable, which always runs before
// they are freed. Reports hold Refs and are resolved again before each delivery.
#pragma once

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace rw {

class GameObject;
class Transform;

namespace physics_detail {

inline constexpr std::uint32_t kNone = 0xffffffffu;

/// Box2D filter categories of our fixtures. Pairs are filtered by layer (Impl::ShouldCollide);
/// the category only tells a trigger's fixture from a solid one's where Box2D hands us fixtures.
inline constexpr std::uint16_t kSolidCategory = 0x0001;
inline constexpr std::uint16_t kTriggerCategory = 0x0002;

inline bool IsTrigger(const b2Fixture& fixture) {
    return (fixture.GetFilterData().categoryBits & kTriggerCategory) != 0;
}

/// One Box2D body: a Rigidbody's, or the own static body of a collider that has none.
struct BodySlot {
    b2Body* body = nullptr;
    Rigidbody* rigidbody = nullptr;   // null: owned by a static collider
    Transform* transform = nullptr;   // the object whose pose the body follows
    std::uint64_t syncedVersion = 0;  // the transform's PoseVersion when last synced
    b2Vec2 lastPosition{0, 0};        // as last synced or written back
    float lastAngle = 0;
    std::uint32_t firstCollider = kNone;  // colliders with a fixture on this body
    std::uint32_t denseIndex = kNone;     // place in Impl::liveBodies
};

/// The circle a collider puts on its body, in the body's frame.
struct Circle {
    b2Vec2 center{0, 0};
    float radius = 0;
};

/// One registered collider, with or without a fixture.
struct ColliderSlot {
    // What queries read comes first, so a query touches one cache line of the slot.
    Collider* collider = nullptr;
    std::uint64_t creationIndex = 0;  // the collider's, read without touching it
    int layer = 0;                    // the object's, as of Impl::seenLayerChanges
    Circle built;                     // geometry of the fixture, in its body's frame
    GameObject* object = nullptr;
    b2Fixture* fixture = nullptr;
    std::uint32_t body = kNone;  // body slot of the fixture
    bool ownsBody = false;       // that body is the collider's own static body
    bool builtTrigger = false;
    std::uint64_t seenVersion = 0;  // the object's PoseVersion when last refreshed
    std::uint32_t incarnation = 0;  // bumped for every fixture made; never reset
    std::uint32_t nextOnBody = kNone;
    std::uint32_t prevOnBody = kNone;
    std::uint32_t denseIndex = kNone;  // place in Impl::liveColliders
};

enum class ReportKind : std::uint8_t { TriggerBegin, TriggerEnd, CollisionBegin };

/// One contact report waiting for delivery. Side a is the collider created first.
struct Report {
    ReportKind kind = ReportKind::TriggerBegin;
    bool cancelled = false;
    std::uint32_t order = 0;  // record order, the last sort key
    std::uint32_t slotA = kNone, slotB = kNone;
    std::uint32_t incarnationA = 0, incarnationB = 0;
    std::uint64_t creationA = 0, creationB = 0;
    Ref<Collider> a, b;
    Ref<GameObject> bodyObjectA, bodyObjectB;  // empty when the body is on the collider's object
};

}  // namespace physics_detail

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    using BodySlot = physics_detail::BodySlot;
    using ColliderSlot = physics_detail::ColliderSlot;
    using Report = physics_detail::Report;
    using ReportKind = physics_detail::ReportKind;
    using Circle = physics_detail::Circle;

    /// What an overlap query found, with creation indices; kept so queries allocate nothing.
    std::vector<std::pair<std::uint64_t, Collider*>> queryScratch;
    std::vector<b2Fixture*> fixtureScratch;

    explicit Impl(PhysicsWorld& owner);
    ~Impl() override;

    // Registration (PhysicsWorldImpl.cpp).
    void RegisterCollider(Collider& collider);
    void UnregisterCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddRigidbody(Rigidbody& rigidbody);
    void RemoveRigidbody(Rigidbody& rigidbody);
    void RebuildRigidbody(Rigidbody& rigidbody);
    void ReattachSubtree(GameObject& root, const Rigidbody* shield);
    b2Body* BodyOf(const Rigidbody& rigidbody) const;
    /// The Rigidbody a collider on `object` belongs to (dying bodies skipped), or null.
    static Rigidbody* NearestBody(const GameObject& object);

    // Pose sync (PhysicsWorldImpl.cpp).
    /// Rereads the layers of all colliders when any object's layer has changed since they were
    /// read (before each step and each query, so both see every layer as it is now).
    void RefreshLayers();
    void SyncIn();
    void WriteBack();

    // Contacts (ContactReports.cpp).
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    /// Switches off the push of every pair with a trigger in it, for this step.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void Flush();

    // Internals.
    void Refresh(std::uint32_t colliderSlot);
    void Detach(ColliderSlot& slot);
    void CreateFixture(std::uint32_t colliderSlot, std::uint32_t bodySlot, const Circle& circle);
    void UpdateShape(ColliderSlot& slot, const Circle& circle);
    void Refilter(ColliderSlot& slot);
    std::uint32_t CreateBody(Rigidbody* rigidbody, Transform& transform);
    void DestroyBody(std::uint32_t bodySlot);
    void ApplyMass(BodySlot& slot);
    /// Makes Box2D look for new pairs of `body` at the start of the next step, not after it.
    static void SeekNewPairs(b2Body& body);
    void Record(b2Contact* contact, ReportKind kind);
    bool CancelPendingBegin(std::uint32_t slotA, std::uint32_t incA, std::uint32_t slotB, std::uint32_t incB);
    void Deliver(const Report& report);
    bool IsCurrent(std::uint32_t slot, std::uint32_t incarnation, const Collider* collider) const;

    PhysicsWorld& owner;
    b2World world{b2Vec2(0, 0)};
    std::array<LayerMask, kLayerCount> interacts{};

    std::vector<BodySlot> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<std::uint32_t> liveBodies;
    std::vector<ColliderSlot> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::vector<std::uint32_t> liveColliders;

    std::uint64_t seenLayerChanges = 0;  // GameObject::LayerChanges() when the slots' layers were read

    std::vector<Report> reports;
    std::size_t cursor = 0;  // first report not yet delivered
    std::uint32_t nextOrder = 0;
    bool busy = false;  // syncing or stepping: reports wait for the step's delivery
    bool delivering = false;
    bool suppressed = false;  // a scene is unloading
};

}  // namespace rw
