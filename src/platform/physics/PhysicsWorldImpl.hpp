// PhysicsWorldImpl: the private half of PhysicsWorld — the Box2D world and the tables that tie its
// bodies and fixtures to our components, the pose sync and the contact report queue. Only the
// .cpp files of src/platform/physics include it; it is the one place Box2D's headers come in.
//
// Trigger pairs of a static body and a dynamic body that are both triggers (a pick-up lying in the
// circle that follows the mage) never become Box2D contacts: Box2D would weigh each such pair
// every step, solver and all, for as long as the pick-up lies in the circle. The bridge tests
// them itself at the start of each step (TriggerPairs.cpp) with Box2D's circle test, on the poses
// Box2D's own contacts are tested on, and reports them through the same queue, so nobody can tell
// the two apart.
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
    bool writesBack = false;          // a Rigidbody's body that is not static: physics moves it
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

/// What a collider with a fixture is to the trigger pairs the bridge tracks itself.
enum class TriggerRole : std::uint8_t { None, Static, Moving };

/// A touching tracked pair, kept in the static trigger's list of partners.
struct Partner {
    std::uint32_t slot = kNone;  // the moving trigger
    std::uint32_t incarnation = 0;
    std::uint32_t seenStep = 0;  // the last step that found the pair touching
    std::uint32_t next = kNone;
};

/// A static trigger as a step's tracked pairs read it: where it is, kept up to date whenever its
/// body moves, its shape changes or its layer does, so the step touches nothing else of it.
struct StaticTrigger {
    b2Vec2 center{0, 0};  // in the world
    float radius = 0;
    LayerMask layer = 0;
    std::uint32_t slot = kNone;
    std::uint32_t firstPartner = kNone;  // the moving triggers touching it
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
    TriggerRole role = TriggerRole::None;
    std::uint32_t roleIndex = kNone;     // place in Impl::staticTriggers or Impl::movingTriggers
    std::uint32_t partnerCount = 0;      // moving triggers: the static ones touching it
    Circle boxed;                        // the circle Box2D has: `built`, or one holding it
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

    // Trigger pairs tracked by the bridge (TriggerPairs.cpp).
    /// True for a pair Box2D must leave alone: two triggers, one of them on a static body.
    static bool IsTrackedPair(const b2Fixture& a, const b2Fixture& b);
    /// Begins and ends the tracked pairs, on the poses Box2D is about to step from.
    void TrackTriggerPairs();
    /// Sorts a collider whose fixture was just made into its role.
    void TakeRole(std::uint32_t colliderSlot);
    /// Ends the collider's tracked pairs and takes its role away (before its fixture goes).
    void DropRole(std::uint32_t colliderSlot);
    /// Brings a static trigger's entry up to date after its body, shape or layer changed.
    void StaticTriggerChanged(const ColliderSlot& slot);
    /// Called around a change of a body's type: the roles of its colliders change with it.
    void BodyTypeChanging(std::uint32_t bodySlot);
    void BodyTypeChanged(std::uint32_t bodySlot);
    /// Counts a fixture in or out of `untracked` (before its role goes, after it comes).
    void CountFixture(const ColliderSlot& slot, int delta);
    /// Gives a collider with a fixture its object's new layer.
    void SetLayer(ColliderSlot& slot, int layer);
    /// A moving trigger all of whose pairs are tracked here may give Box2D a wider circle than
    /// its own, so a circle that moves every frame does not send Box2D looking for pairs every
    /// frame; queries and tracked pairs read `built`, never Box2D's shape.
    bool MayLoosen(const ColliderSlot& slot) const;
    /// Gives Box2D the collider's own circle again.
    void Tighten(ColliderSlot& slot);
    /// Returns a partner entry to the free list, counting the pair as ended.
    void FreePartner(std::uint32_t node);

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
    void Record(std::uint32_t slotA, std::uint32_t slotB, ReportKind kind);
    /// The end of a touching trigger pair: dropped together with its begin when that still waits.
    void RecordTriggerEnd(std::uint32_t slotA, std::uint32_t slotB);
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

    std::vector<physics_detail::StaticTrigger> staticTriggers;  // slots in TriggerRole::Static
    std::vector<std::uint32_t> movingTriggers;  // slots in TriggerRole::Moving
    /// Per layer, the fixtures that are no static trigger: those a moving trigger meets in Box2D.
    std::array<std::uint32_t, kLayerCount> untracked{};
    std::vector<physics_detail::Partner> partners;
    std::uint32_t freePartner = physics_detail::kNone;  // first unused entry of partners
    std::uint32_t trackStep = 0;
    std::size_t trackedTouching = 0;
    /// A moving trigger as the step sees it.
    struct Mover {
        std::uint32_t slot;
        std::uint32_t incarnation;
        LayerMask interacts;
        b2Vec2 center;
        float radius;
    };
    std::vector<Mover> moverScratch;

    std::vector<Report> reports;
    std::size_t cursor = 0;  // first report not yet delivered
    std::uint32_t nextOrder = 0;
    bool busy = false;  // syncing or stepping: reports wait for the step's delivery
    bool delivering = false;
    bool suppressed = false;  // a scene is unloading
};

}  // namespace rw
