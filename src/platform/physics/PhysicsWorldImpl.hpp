// PhysicsWorldImpl: the private half of PhysicsWorld — the Box2D world and the tables that tie its
// bodies and fixtures to our components, the pose sync and the contact report queue. Only the
// .cpp files of src/platform/physics include it; it is the one place Box2D's headers come in.
//
// A trigger on a static body (a pick-up, the spawn circle) is no Box2D fixture: the bridge keeps
// its pairs with the colliders of dynamic bodies itself (TriggerPairs.cpp). Box2D would keep
// each such pair as a contact, weighed every step for as long as a pick-up lies in the circle
// that follows the mage, and would search its broad phase again for every pick-up each time a
// crowd or a circle moves. The bridge tests them at the start of each step with Box2D's circle
// test, on the poses Box2D's own contacts are tested on, and reports them through the same
// queue, so nobody can tell the two apart; queries look at them as well. Neither is a trigger
// on a moving body while all it can meet are static triggers (the magnet's reach, the circle
// that follows the mage): Box2D would only move its box about with the body. It gets its
// fixture the moment something it could meet in Box2D appears, and keeps it.
//
// A far crowd body (CrowdDetail.cpp) keeps its Box2D body and fixtures, disabled: no proxy, no
// contact, skipped by Box2D's islands. Its pose and velocity are then its CrowdPoint's;
// PlaceOf, the pose sync, the write-back and Rigidbody read them there, so the static-trigger
// pairs and the queries see it where the bridge moved it. Its pairs with a trigger in them the
// bridge keeps itself while it is far (FarPairs.cpp): a shot flying through the far crowd holds
// nobody in Box2D, and a body touching a trigger may go far.
//
// Components hold slot indices, never Box2D pointers. A slot's Collider* / Rigidbody* is valid
// while the slot is in use: components leave their slot in OnDisable, which always runs before
// they are freed. Reports hold Refs and are resolved again before each delivery.
#pragma once

#include "platform/core/CountedAllocator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/PoolAllocator.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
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

/// The collider slot a fixture of ours stands for (its user data holds the slot + 1).
inline std::uint32_t SlotOf(const b2Fixture& fixture) {
    // Box2D 2.4 reads user data through a non-const accessor only.
    return static_cast<std::uint32_t>(const_cast<b2Fixture&>(fixture).GetUserData().pointer - 1);
}

/// How far a point lies outside a rectangle along each axis (0 inside).
inline b2Vec2 Outside(const b2Vec2& point, const b2Vec2& centre, const b2Vec2& half) {
    return {std::max(std::fabs(point.x - centre.x) - half.x, 0.0f),
            std::max(std::fabs(point.y - centre.y) - half.y, 0.0f)};
}

/// Box2D's circle test: touching while the centres lie no farther apart than the two radii.
inline bool Touch(const b2Vec2& a, float radiusA, const b2Vec2& b, float radiusB) {
    const float reach = radiusA + radiusB;
    return b2DistanceSquared(a, b) <= reach * reach;
}

/// The lowest layer of a mask that is not empty.
inline std::size_t LowestLayer(LayerMask mask) {
    return static_cast<std::size_t>(__builtin_ctz(mask));
}

/// One body: a Rigidbody's, or the own static body of a collider that has none. A static body
/// gets a Box2D body only when a solid collider comes onto it: one holding only static triggers
/// (a pick-up) would just be walked past by every Box2D step.
struct BodySlot {
    b2Body* body = nullptr;           // null: a static body without fixtures
    b2BodyType type = b2_staticBody;  // Box2D's, or what it would be
    Rigidbody* rigidbody = nullptr;   // null: owned by a static collider
    Transform* transform = nullptr;   // the object whose pose the body follows
    bool writesBack = false;          // a Rigidbody's body that is not static: physics moves it
    std::uint64_t syncedVersion = 0;  // the transform's PoseVersion when last synced
    b2Vec2 lastPosition{0, 0};        // as last synced or written back
    float lastAngle = 0;
    std::uint32_t firstCollider = kNone;  // colliders with a fixture on this body
    std::uint32_t denseIndex = kNone;     // place in Impl::liveBodies
    std::uint32_t movingIndex = kNone;    // place in Impl::movingBodies while it writes back
    std::uint32_t watch = kNone;          // its transform's entry in Impl::watches
    std::uint32_t nextOnWatch = kNone;    // the next body following the same transform
    // The far crowd (CrowdDetail.cpp); the rest of a crowd body's state is its CrowdPoint.
    std::uint32_t crowdIndex = kNone;  // place in Impl::crowdBodies while it may go far
    bool far = false;                  // out of Box2D: its CrowdPoint holds its pose and velocity
    std::uint32_t cameBackStep = 0;    // Impl::crowdStep when it last came back
};

/// What the far crowd's passes read of a crowd body, kept by its place in Impl::crowdBodies:
/// each step streams these instead of fetching every body's slot a few times over, and the
/// chase's SetVelocity and the static-trigger pairs reach a far body here alone. The rest of
/// its state lies in the lists beside (CrowdHold, CrowdRest), so this one stays small.
struct CrowdPoint {
    b2Vec2 position{0, 0};  // far: its own; in Box2D: its slot's lastPosition
    b2Vec2 velocity{0, 0};  // far: its own
    b2Rot rotation{0};      // far: its slot's lastAngle, turned once when it went far
    float radius = 0;       // its colliders' reach from the body's origin
    float inverseMass = 0;  // as the spacing shares a push; 0 without a solid collider
    float damping = 0;      // its Rigidbody's
    bool solid = false;     // has a solid collider: takes part in the spacing
    bool far = false;       // as its slot's
};

/// A crowd body's marks of the step, by the same place.
struct CrowdHold {
    std::uint32_t guestStep = 0;  // Impl::crowdStep when a guest last held it in full
    bool guestCalls = false;      // that guest stands within guestReach: it must come back
};

/// What the far crowd's circles for the queries and the write-back read, by the same place.
struct CrowdRest {
    // Far: the object it moves and where it last wrote it back.
    Transform* transform = nullptr;
    b2Vec2 written{0, 0};
    // Its one collider (kNone with none or several), so a far body's circle for the queries
    // is made without fetching the collider's slot.
    b2Vec2 colliderCenter{0, 0};  // in the body's frame
    float colliderRadius = 0;
    std::uint32_t collider = kNone;
    std::uint32_t incarnation = 0;
};

/// A crowd body as the spacing reads and moves it, by grid order.
struct SpacedPoint {
    b2Vec2 position{0, 0};
    b2Vec2 push{0, 0};  // what the far crowd gives a body in Box2D in this step
    float radius = 0;
    float inverseMass = 0;
    bool solid = false;
    bool far = false;
};

/// A transform that bodies follow (nearly always one), told of its moves by anything but
/// physics: a step syncs those bodies only, not every resting pick-up and crowd member.
struct Watch {
    Transform* transform = nullptr;  // null: a free entry
    std::uint32_t firstBody = kNone;
    std::uint32_t movedFor = 0;  // the sync round it was last listed for (Impl::syncRound)
};

/// The circle a collider puts on its body, in the body's frame.
struct Circle {
    b2Vec2 center{0, 0};
    float radius = 0;
};

/// A collider of a far body as the queries see it: where the last step left it.
struct FarCircle {
    Circle circle;  // in the world
    std::uint32_t slot = kNone, incarnation = 0;
};

/// A uniform grid over points, rebuilt whenever asked (storage kept: no allocation in a steady
/// frame). Members are found by cell in the order they were added.
struct PointGrid {
    float cell = 1;
    b2Vec2 origin{0, 0};
    int columns = 0, rows = 0;
    CountedVector<std::uint32_t> start;    // per cell, its first member in `members`; one past the end
    CountedVector<std::uint32_t> members;  // indices into the caller's list, by cell
    CountedVector<std::uint32_t> cellOf;   // per point of the caller's list

    /// Sorts `count` points, `at(i)` each, into cells of at least `cell` (grown when the points
    /// spread too far for a grid of a few cells per point).
    template <class At>
    void Build(std::size_t count, float cell, At&& at);
    /// Calls `visit(member)` for the members of the cells the box touches.
    template <class Fn>
    void Visit(const b2Vec2& lower, const b2Vec2& upper, Fn&& visit) const;
    int Column(float x) const;
    int Row(float y) const;

    /// Takes `shape`'s cells for members that come in the order of those cells, each added by
    /// Place(its cell, its index in the caller's list) and then Seal(): no second sort of points
    /// another grid has sorted. The members may have left their cells since: a visitor allows
    /// for how far.
    void Adopt(const PointGrid& shape);
    void Place(std::uint32_t cell, std::uint32_t member);
    void Seal();
    std::uint32_t placed = 0;  // cells whose first member is set, while adopting
};

/// What an attached collider is to the pairs the bridge keeps itself.
enum class TriggerRole : std::uint8_t {
    None,    // a fixture on a kinematic or static body: Box2D alone keeps its pairs
    Static,  // a trigger on a static body: no fixture; the bridge keeps all its pairs
    Moving,  // on a dynamic body: meets the static triggers in the bridge; a trigger has no
             // fixture while it can meet nothing else
};

/// A touching pair of a moving collider and a static trigger, in the lists of both: a pair is
/// looked up in the shorter one (a circle holding every pick-up, a pick-up in one circle).
struct Partner {
    std::uint32_t mover = kNone, moverIncarnation = 0;
    std::uint32_t fixed = kNone, fixedIncarnation = 0;
    std::uint32_t seenStep = 0;  // the last step that found the pair touching
    std::uint32_t prevOfMover = kNone, nextOfMover = kNone;
    std::uint32_t prevOfFixed = kNone, nextOfFixed = kNone;
};

/// A static trigger as the steps and queries read it, kept up to date whenever its body moves,
/// its shape changes or its layer does, so they touch nothing else of it.
struct StaticTrigger {
    b2Vec2 center{0, 0};  // in the world
    float radius = 0;
    std::uint32_t slot = kNone;
    std::uint32_t incarnation = 0;
    std::uint32_t firstPartner = kNone;  // its touching pairs
    std::uint32_t partnerCount = 0;
    std::uint32_t changedFor = 0;  // the step that sees it changed (Impl::changedTriggers)
};

/// A static trigger named by its collider slot: dense entries move when others leave.
struct TriggerName {
    std::uint32_t slot = kNone, incarnation = 0;
    bool operator==(const TriggerName&) const = default;
};

/// The static triggers a moving collider could begin or end touching before it has moved
/// Impl::kSkin from where the list was made: those whose edge lay within kSkin of its circle
/// then. It saves testing every pick-up in every step against the circle that holds them all
/// and against the mage, who touches a few. The rest cannot change before the collider has
/// moved, grown or shrunk kSkin in all, unless they change themselves, and the step looks at
/// every static trigger that changed.
struct Neighbours {
    Circle circle;            // the collider's, in the world, when the list was made
    std::uint32_t epoch = 0;  // Impl::neighbourEpoch then
    bool valid = false;
    PooledVector<TriggerName> nearby;  // recycled storage: no allocation in a steady frame
};

/// One registered collider, with or without a fixture.
struct ColliderSlot {
    // What queries read comes first, so a query touches one cache line of the slot.
    Collider* collider = nullptr;
    std::uint64_t creationIndex = 0;  // the collider's, read without touching it
    int layer = 0;                    // the object's, as of Impl::seenLayerChanges
    Circle built;                     // geometry of the fixture, in its body's frame
    GameObject* object = nullptr;
    b2Fixture* fixture = nullptr;  // none for a static trigger, nor a moving one that needs none
    bool attached = false;         // in the world: with a fixture, or as a static trigger
    std::uint32_t body = kNone;    // body slot of the fixture
    bool ownsBody = false;         // that body is the collider's own static body
    bool builtTrigger = false;
    std::uint64_t seenVersion = 0;  // the object's PlaceVersion when last refreshed
    std::uint32_t incarnation = 0;  // bumped at every attaching; never reset
    std::uint32_t nextOnBody = kNone;
    std::uint32_t prevOnBody = kNone;
    std::uint32_t denseIndex = kNone;  // place in Impl::liveColliders
    std::uint32_t pollIndex = kNone;   // place in Impl::polledColliders, if there
    TriggerRole role = TriggerRole::None;
    std::uint32_t roleIndex = kNone;     // place in its layer's list of its role
    std::uint32_t firstPartner = kNone;  // moving: its touching pairs (a static trigger's are in
    std::uint32_t partnerCount = 0;      // its StaticTrigger entry)
    // Moving: the static trigger of its first pair, so the pair found again and again (an
    // enemy's with the spawn circle) is found without fetching the pair.
    std::uint32_t headFixed = kNone, headFixedIncarnation = 0;
    std::uint32_t farPairCount = 0;  // its pairs in Impl::farPairs and Impl::handedBack
};

/// A touching pair with a trigger in it and a far body on at least one side, which Box2D cannot
/// hold (FarPairs.cpp). Side a is the lower collider slot.
struct FarPair {
    std::uint32_t slotA = kNone, incarnationA = 0;
    std::uint32_t slotB = kNone, incarnationB = 0;
    bool operator==(const FarPair&) const = default;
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

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter, PoseWatcher {
    using BodySlot = physics_detail::BodySlot;
    using ColliderSlot = physics_detail::ColliderSlot;
    using Report = physics_detail::Report;
    using ReportKind = physics_detail::ReportKind;
    using Circle = physics_detail::Circle;

    /// What an overlap query found, with creation indices; kept so queries allocate nothing.
    CountedVector<std::pair<std::uint64_t, Collider*>> queryScratch;
    CountedVector<b2Fixture*> fixtureScratch;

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
    /// The Rigidbody a collider on `object` belongs to (dying bodies skipped), or null.
    static Rigidbody* NearestBody(const GameObject& object);

    // Pose sync (PhysicsWorldImpl.cpp).
    /// Rereads the layers of all colliders when any object's layer has changed since they were
    /// read (before each step and each query, so both see every layer as it is now).
    void RefreshLayers();
    void SyncIn();
    void WriteBack();
    /// Refreshes the colliders on the object of a Rigidbody's body whose place changed.
    void RefreshCollidersOnItsObject(std::uint32_t bodySlot);
    /// Lists a watched transform as moved, once per sync.
    void PoseChanged(std::uint32_t watch) override;
    /// Starts and stops watching the transform a body follows.
    void WatchBody(std::uint32_t bodySlot);
    void UnwatchBody(std::uint32_t bodySlot);

    // Contacts (ContactReports.cpp).
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    /// Switches off the push of every pair with a trigger in it, for this step.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void Flush();

    // Pairs of static triggers, kept by the bridge (TriggerPairs.cpp).
    /// Begins and ends them, on the poses Box2D is about to step from.
    void TrackTriggerPairs();
    /// A moving collider against every static trigger of `reach`; with `listing`, it makes
    /// the collider's list of neighbours as well.
    void TrackAll(std::uint32_t mover, LayerMask reach, bool listing);
    /// A moving collider against its neighbours and the static triggers of `reach` that
    /// changed; false when the list is out of date and TrackAll must make it anew.
    bool TrackNeighbours(std::uint32_t mover, LayerMask reach);
    /// Begins or ends the pair as the two circles touch or not.
    void Judge(std::uint32_t mover, const Circle& circle, physics_detail::StaticTrigger& fixed);
    /// The static trigger's entry while it is still the one named, or null.
    physics_detail::StaticTrigger* Resolve(const physics_detail::TriggerName& name);
    /// Counts a static trigger as changed for the next step.
    void MarkChanged(physics_detail::StaticTrigger& entry, int layer);
    /// Empties the lists of changed static triggers, once the step has seen them.
    void ForgetChanges();
    /// Gives a collider just attached its role (a static trigger gets no fixture at all).
    void TakeRole(std::uint32_t colliderSlot);
    /// Ends the collider's pairs kept here and takes its role away (before it leaves).
    void DropRole(std::uint32_t colliderSlot);
    /// Puts a collider with a role into its layer's list of that role (a static trigger with
    /// `entry`), and takes it out again, handing a static trigger's entry back.
    void List(std::uint32_t colliderSlot, const physics_detail::StaticTrigger& entry);
    physics_detail::StaticTrigger Unlist(ColliderSlot& slot);
    /// Brings a static trigger's entry up to date after its body or shape changed.
    void StaticTriggerChanged(const ColliderSlot& slot);
    /// Counts a collider in or out of `pairableOnLayer` (before its role goes, after it comes).
    void CountPairable(const ColliderSlot& slot, int delta);
    /// Gives an attached collider its object's new layer.
    void SetLayer(ColliderSlot& slot, int layer);
    /// Calls `accept(creationIndex, collider)` for the colliders without a fixture on `mask`'s
    /// layers that overlap the circle: static triggers and moving ones that need none.
    template <class Accept>
    void OverlapFixtureless(const b2Vec2& center, float radius, LayerMask mask, Accept&& accept) const;
    /// Whether colliders of `layer` can meet nothing but static triggers: a moving trigger
    /// there needs no fixture.
    bool MeetsOnlyStaticTriggers(int layer) const;
    /// Gives a moving collider without a fixture one, to meet what Box2D holds from the next
    /// step on.
    void GiveFixture(std::uint32_t colliderSlot);
    /// Counts a moving collider without a fixture in or out of its layer's.
    void CountFixtureless(const ColliderSlot& slot, int delta);
    /// Marks the pair touching in this step, beginning it when it is new.
    void Touching(std::uint32_t mover, physics_detail::StaticTrigger& fixed);
    /// The pair's node in the partner lists, or kNone.
    std::uint32_t FindPair(std::uint32_t mover, const physics_detail::StaticTrigger& fixed) const;
    physics_detail::StaticTrigger& EntryOf(const ColliderSlot& staticTrigger);
    /// Takes a pair out of both lists and returns its entry, counting the pair as ended.
    void FreePartner(std::uint32_t node);

    // The far crowd (CrowdDetail.cpp).
    /// Hands crowd bodies over, moves the far ones and spaces them, before Box2D steps.
    void StepCrowd(float dt);
    /// Puts a body into crowdBodies or takes it out (back into Box2D first), as it now is.
    void UpdateCrowdMembership(std::uint32_t bodySlot);
    /// Takes the body's radius and solidity for the spacing from its colliders.
    void UpdateCrowdShape(std::uint32_t bodySlot);
    void GoFar(std::uint32_t bodySlot);
    void ComeBack(std::uint32_t bodySlot);
    /// Whether a solid pair beginning now is one a hand-over found touching (not reported).
    bool CrowdPairCameBack(std::uint32_t colliderA, std::uint32_t colliderB) const;
    /// Calls `accept(creationIndex, collider)` for the colliders of far bodies on `mask`'s layers
    /// that overlap the circle.
    template <class Accept>
    void OverlapFar(const b2Vec2& center, float radius, LayerMask mask, Accept&& accept) const;

    // Trigger pairs of far bodies, kept by the bridge (FarPairs.cpp).
    /// Takes over the touching trigger pairs of a body about to leave Box2D.
    void KeepFarPairs(b2Body& body);
    /// Hands the pairs of a body back in Box2D to Box2D, where the other side is not far.
    void HandBackFarPairs(std::uint32_t bodySlot);
    /// Ends the pairs kept that part and begins those of guests of triggers only with far
    /// bodies, on the poses of the step's start, the far bodies' too.
    void TrackFarPairs(float margin, float largest);
    /// Begins the pairs of a guest's collider with the far bodies it meets.
    void MeetFarBodies(std::uint32_t colliderSlot, float largest);
    /// Whether a pair kept here still touches, as Box2D would judge it.
    bool StillTouching(const physics_detail::FarPair& pair) const;
    /// The pair of two colliders as they are now.
    physics_detail::FarPair PairOf(std::uint32_t colliderA, std::uint32_t colliderB) const;
    void CountFarPair(const physics_detail::FarPair& pair, int delta);
    /// Whether Box2D begins a pair that was handed back to it: it was touching all along.
    bool TakeHandedBack(std::uint32_t colliderA, std::uint32_t colliderB);
    /// Ends the handed-back pairs Box2D found no longer touching, after its step.
    void SettleHandedBack();
    /// Ends the collider's pairs kept here (before it leaves).
    void DropFarPairs(std::uint32_t colliderSlot);

    // Internals.
    void Refresh(std::uint32_t colliderSlot);
    /// Puts the collider into polledColliders or takes it out, as it now sits.
    void UpdatePolling(std::uint32_t colliderSlot);
    void Detach(ColliderSlot& slot);
    /// Attaches a collider to a body: as a fixture, or as a static trigger with none.
    void CreateFixture(std::uint32_t colliderSlot, std::uint32_t bodySlot, const Circle& circle);
    b2Fixture* NewFixture(std::uint32_t colliderSlot, BodySlot& body, const Circle& circle);
    void UpdateShape(ColliderSlot& slot, const Circle& circle);
    void Refilter(ColliderSlot& slot);
    std::uint32_t CreateBody(Rigidbody* rigidbody, Transform& transform);
    /// The body's Box2D body, made now if it has none yet (a static one, at its pose).
    b2Body& EnsureBox2DBody(std::uint32_t bodySlot);
    /// Where the body stands, as Box2D's transform. A far body's slot is not fetched.
    b2Transform PlaceOf(std::uint32_t bodySlot) const;
    /// An attached collider's circle in the world, where its body stands now.
    Circle WorldCircle(const ColliderSlot& slot) const {
        return {b2Mul(PlaceOf(slot.body), slot.built.center), slot.built.radius};
    }
    void DestroyBody(std::uint32_t bodySlot);
    void ApplyMass(BodySlot& slot);
    /// Whether physics moves the body (a Rigidbody's that is not static).
    void SetWritesBack(std::uint32_t bodySlot, bool writesBack);
    /// Makes Box2D look for new pairs of `body` at the start of the next step, not after it.
    static void SeekNewPairs(b2Body& body);
    void Record(b2Contact* contact, ReportKind kind);
    void Record(std::uint32_t slotA, std::uint32_t slotB, ReportKind kind);
    /// The end of a touching trigger pair: dropped together with its begin when that still waits.
    void RecordTriggerEnd(std::uint32_t slotA, std::uint32_t slotB);
    bool CancelPendingBegin(std::uint32_t slotA, std::uint32_t incA, std::uint32_t slotB, std::uint32_t incB);
    /// The pair's bit in pendingBegins.
    static std::uint32_t PendingBeginBit(std::uint32_t slotA, std::uint32_t incA, std::uint32_t slotB,
                                         std::uint32_t incB);
    /// Clears pendingBegins once the queue is empty.
    void ForgetPendingBegins();
    void Deliver(const Report& report);
    bool IsCurrent(std::uint32_t slot, std::uint32_t incarnation, const Collider* collider) const;

    PhysicsWorld& owner;
    b2World world{b2Vec2(0, 0)};
    std::array<LayerMask, kLayerCount> interacts{};

    CountedVector<BodySlot> bodies;
    CountedVector<std::uint32_t> freeBodies;
    CountedVector<std::uint32_t> liveBodies;
    CountedVector<std::uint32_t> movingBodies;  // the bodies that write back, for WriteBack
    /// Per body slot, what a pass must know of a crowd body before it fetches the slot (crowd
    /// bodies guest nobody; a far one's pose and write-back are in the crowd's lists): its
    /// place there + 1, with kFarMark while it is far; 0 for any other body.
    static constexpr std::uint32_t kFarMark = 1u << 31;
    CountedVector<std::uint32_t> bodyMarks;
    static bool IsFarMark(std::uint32_t mark) { return (mark & kFarMark) != 0; }
    static std::uint32_t CrowdPlaceOf(std::uint32_t mark) { return (mark & ~kFarMark) - 1; }
    // The bridge's own lists since the watches came keep recycled storage, so that no steady
    // frame allocates when a crowd outgrows what they held.
    PooledVector<physics_detail::Watch> watches;
    PooledVector<std::uint32_t> freeWatches;
    PooledVector<std::uint32_t> movedWatches;  // listed since the last sync
    PooledVector<std::uint32_t> movedBodies;   // the sync's scratch
    std::uint32_t syncRound = 1;
    CountedVector<ColliderSlot> colliders;
    CountedVector<std::uint32_t> freeColliders;
    CountedVector<std::uint32_t> liveColliders;
    /// The live colliders the pose sync looks at: all but those on the object of their
    /// Rigidbody, which that body's own sync looks at (a pick-up, an enemy: one look, not two).
    PooledVector<std::uint32_t> polledColliders;

    std::uint64_t seenLayerChanges = 0;  // GameObject::LayerChanges() when the slots' layers were read

    /// Per layer, the static triggers and the moving colliders.
    std::array<CountedVector<physics_detail::StaticTrigger>, kLayerCount> staticTriggers;
    std::array<CountedVector<std::uint32_t>, kLayerCount> movers;
    LayerMask staticLayers = 0;  // the layers with static triggers
    /// Per layer, the colliders a moving one meets in Box2D: all but static triggers.
    std::array<std::uint32_t, kLayerCount> pairableOnLayer{};
    /// Per layer, the moving colliders without a fixture, and the layers that have some.
    std::array<std::uint32_t, kLayerCount> fixturelessMovers{};
    LayerMask fixturelessLayers = 0;
    CountedVector<physics_detail::Partner> partners;
    std::uint32_t freePartner = physics_detail::kNone;  // first unused entry of partners
    std::uint32_t trackStep = 0;
    std::size_t trackedTouching = 0;

    /// How far a listed moving collider may go before its neighbours are listed anew: about
    /// ten frames of a running mage.
    static constexpr float kSkin = 1.0f;
    /// Movers that meet fewer static triggers than this test them all in every step.
    static constexpr std::size_t kListFrom = 16;
    /// Per collider slot, the neighbours of a moving collider that lists them.
    PooledVector<physics_detail::Neighbours> neighbours;
    /// Per layer, the static triggers that came, moved or changed shape since the last step.
    std::array<PooledVector<physics_detail::TriggerName>, kLayerCount> changedTriggers;
    LayerMask changedLayers = 0;  // the layers whose lists are not empty
    /// Bumped whenever which layers meet, or a collider's layer, changes: every list is made anew.
    std::uint32_t neighbourEpoch = 1;
    LayerMask listingLayers = 0;  // the layers whose movers kept lists in the last step

    // The far crowd.
    PhysicsWorld::CrowdDetail crowdDetail;
    bool hasView = false;
    b2Vec2 viewCentre{0, 0}, viewHalf{0, 0};
    CountedVector<std::uint32_t> crowdBodies;  // bodies that may go far, far or not
    LayerMask crowdLayers = 0;                 // the layers their colliders have had
    std::size_t farCount = 0;
    long long handOvers = 0;
    std::uint32_t crowdStep = 1;
    bool steppingCrowd = false;      // inside StepCrowd
    std::uint32_t lastCameBack = 0;  // the latest cameBackStep of any body
    /// By place in crowdBodies.
    CountedVector<physics_detail::CrowdPoint> crowdPoints;
    CountedVector<physics_detail::CrowdHold> crowdHolds;
    CountedVector<physics_detail::CrowdRest> crowdRests;
    /// The step's scratch: the crowd by grid order, each place's place in it, and per place
    /// there how many bodies in Box2D with a solid collider come before it.
    CountedVector<physics_detail::SpacedPoint> crowdSorted;
    CountedVector<std::uint32_t> crowdRank;
    CountedVector<std::uint32_t> solidNearBefore;
    physics_detail::PointGrid crowdGrid;
    /// The colliders of far bodies as of the last step, for the queries, by place in the crowd;
    /// per place, its first one there (and the end, after the last place).
    CountedVector<physics_detail::FarCircle> farCircles;
    CountedVector<std::uint32_t> farCircleFirst;
    /// The touching pairs with a far side, and those handed back to Box2D that it has not begun.
    CountedVector<physics_detail::FarPair> farPairs;
    CountedVector<physics_detail::FarPair> handedBack;
    /// The step's guests of triggers only: the bridge finds their pairs with far bodies.
    CountedVector<std::uint32_t> triggerGuests;
    bool goingFar = false;  // Box2D is dropping the contacts of a body the bridge took over
    /// By the cells of crowdGrid, where the far bodies stood when the step began.
    physics_detail::PointGrid farGrid;
    /// How far from its body's place in farGrid a far circle's edge can lie.
    float farReach = 0;

    CountedVector<Report> reports;
    std::size_t cursor = 0;  // first report not yet delivered
    /// A filter over the trigger begins in the queue: a pair whose bit is clear has no begin
    /// waiting, so its end needs no search of the queue (a crowd ends hundreds a step). Bits
    /// are only set while the queue fills and all cleared when it is empty.
    static constexpr std::uint32_t kPendingBeginBits = 1u << 16;
    std::array<std::uint64_t, kPendingBeginBits / 64> pendingBegins{};
    bool anyPendingBegin = false;
    std::uint32_t nextOrder = 0;
    bool busy = false;  // syncing or stepping: reports wait for the step's delivery
    bool delivering = false;
    bool suppressed = false;  // a scene is unloading
};

template <class Accept>
void PhysicsWorld::Impl::OverlapFixtureless(const b2Vec2& center, float radius, LayerMask mask,
                                            Accept&& accept) const {
    for (LayerMask layers = mask & staticLayers; layers != 0; layers &= layers - 1) {
        for (const physics_detail::StaticTrigger& fixed :
             staticTriggers[physics_detail::LowestLayer(layers)]) {
            if (!physics_detail::Touch(fixed.center, fixed.radius, center, radius)) continue;
            const ColliderSlot& slot = colliders[fixed.slot];
            accept(slot.creationIndex, slot.collider);
        }
    }
    for (LayerMask layers = mask & fixturelessLayers; layers != 0; layers &= layers - 1) {
        for (const std::uint32_t index : movers[physics_detail::LowestLayer(layers)]) {
            const ColliderSlot& slot = colliders[index];
            if (slot.fixture) continue;
            const Circle circle = WorldCircle(slot);
            if (physics_detail::Touch(circle.center, circle.radius, center, radius)) {
                accept(slot.creationIndex, slot.collider);
            }
        }
    }
}

namespace physics_detail {

inline int PointGrid::Column(float x) const {
    return std::clamp(static_cast<int>((x - origin.x) / cell), 0, columns - 1);
}

inline int PointGrid::Row(float y) const {
    return std::clamp(static_cast<int>((y - origin.y) / cell), 0, rows - 1);
}

template <class At>
void PointGrid::Build(std::size_t count, float wanted, At&& at) {
    columns = rows = 0;
    // Room for the most points and cells a grid of this many points can have (see `limit`),
    // rounded up to a power of two: a crowd whose size or spread creeps up keeps its storage.
    const std::size_t room = std::bit_ceil(count);
    members.reserve(room);
    cellOf.reserve(room);
    start.reserve(4 * room + 65);
    members.clear();
    cellOf.resize(count);
    if (count == 0) return;
    b2Vec2 lower = at(0), upper = at(0);
    for (std::size_t i = 1; i < count; ++i) {
        lower = b2Min(lower, at(i));
        upper = b2Max(upper, at(i));
    }
    // A few cells per point at most: a crowd strewn wide gets coarser cells, not a huge grid.
    const float width = upper.x - lower.x, height = upper.y - lower.y;
    const float limit = 4.0f * static_cast<float>(count) + 64;
    cell = std::max(wanted, 1e-3f);
    while ((width / cell + 1) * (height / cell + 1) > limit) cell *= 2;
    origin = lower;
    columns = static_cast<int>(width / cell) + 1;
    rows = static_cast<int>(height / cell) + 1;
    start.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const b2Vec2 p = at(i);
        cellOf[i] = static_cast<std::uint32_t>(Row(p.y) * columns + Column(p.x));
        ++start[cellOf[i] + 1];
    }
    for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    members.resize(count);
    // Filled from the back of each cell's range, walking the points backwards: each cell keeps
    // the points' own order.
    for (std::size_t i = count; i-- > 0;) members[--start[cellOf[i] + 1]] = static_cast<std::uint32_t>(i);
    // `start[c + 1]` went down to the cell's first member; shift back to "first of cell c".
    for (std::size_t c = 0; c + 1 < start.size(); ++c) start[c] = start[c + 1];
    start.back() = static_cast<std::uint32_t>(count);
}

inline void PointGrid::Adopt(const PointGrid& shape) {
    cell = shape.cell;
    origin = shape.origin;
    columns = shape.columns;
    rows = shape.rows;
    // As much room as the shape's: it grows only when the shape does.
    start.reserve(shape.start.capacity());
    members.reserve(shape.members.capacity());
    start.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) + 1);
    members.clear();
    placed = 0;
}

inline void PointGrid::Place(std::uint32_t at, std::uint32_t member) {
    const auto next = static_cast<std::uint32_t>(members.size());
    while (placed <= at) start[placed++] = next;
    members.push_back(member);
}

inline void PointGrid::Seal() {
    const auto count = static_cast<std::uint32_t>(members.size());
    while (placed < start.size()) start[placed++] = count;
}

template <class Fn>
void PointGrid::Visit(const b2Vec2& lower, const b2Vec2& upper, Fn&& visit) const {
    if (columns == 0) return;
    if (upper.x < origin.x - cell || upper.y < origin.y - cell) return;
    if (lower.x > origin.x + static_cast<float>(columns + 1) * cell ||
        lower.y > origin.y + static_cast<float>(rows + 1) * cell) {
        return;
    }
    const int c0 = Column(lower.x), c1 = Column(upper.x);
    const int r0 = Row(lower.y), r1 = Row(upper.y);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t at = static_cast<std::size_t>(r * columns + c);
            for (std::uint32_t m = start[at]; m < start[at + 1]; ++m) visit(members[m]);
        }
    }
}

}  // namespace physics_detail

template <class Accept>
void PhysicsWorld::Impl::OverlapFar(const b2Vec2& center, float radius, LayerMask mask,
                                    Accept&& accept) const {
    if (farCircles.empty()) return;
    const b2Vec2 reach(radius + farReach, radius + farReach);
    farGrid.Visit(center - reach, center + reach, [&](std::uint32_t i) {
        const physics_detail::FarCircle& far = farCircles[i];
        const ColliderSlot& slot = colliders[far.slot];
        // Gone, or back in Box2D (where the broad phase finds it) since the last step.
        if (!slot.collider || !slot.attached || slot.incarnation != far.incarnation) return;
        if (!bodies[slot.body].far || (mask & MaskOf(slot.layer)) == 0) return;
        if (physics_detail::Touch(far.circle.center, far.circle.radius, center, radius)) {
            accept(slot.creationIndex, slot.collider);
        }
    });
}

}  // namespace rw
