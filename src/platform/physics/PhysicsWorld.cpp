#include "platform/physics/PhysicsWorld.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Box2DMemory.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

/// Collects the fixtures whose broad-phase boxes meet the query box.
class BoxQuery final : public b2QueryCallback {
public:
    explicit BoxQuery(CountedVector<b2Fixture*>& found) : _found(found) {}
    bool ReportFixture(b2Fixture* fixture) override {
        _found.push_back(fixture);
        return true;
    }

private:
    CountedVector<b2Fixture*>& _found;
};

/// The circle test of the queries, on a fixture the broad phase named.
const physics_detail::ColliderSlot* Overlapping(const PhysicsWorld::Impl& impl, b2Fixture& fixture,
                                                const b2Vec2& center, float radius, LayerMask mask) {
    const auto& slot = impl.colliders[fixture.GetUserData().pointer - 1];
    // The slot's copies of the layer (fresh: see RefreshLayers) and of the fixture's circle
    // spare a visit to every object and shape.
    if (!slot.collider || (mask & MaskOf(slot.layer)) == 0) return nullptr;
    const b2Vec2 at = b2Mul(fixture.GetBody()->GetTransform(), slot.built.center);
    return physics_detail::Touch(at, slot.built.radius, center, radius) ? &slot : nullptr;
}

/// Stops at the first overlapping collider, whichever it is.
class AnyQuery final : public b2QueryCallback {
public:
    AnyQuery(const PhysicsWorld::Impl& impl, const Vec2& center, float radius, LayerMask mask)
        : _impl(impl), _center(center.x, center.y), _radius(radius), _mask(mask) {}
    bool ReportFixture(b2Fixture* fixture) override {
        found = Overlapping(_impl, *fixture, _center, _radius, _mask) != nullptr;
        return !found;
    }
    bool found = false;

private:
    const PhysicsWorld::Impl& _impl;
    b2Vec2 _center;
    float _radius;
    LayerMask _mask;
};

b2AABB BoxAround(const Vec2& center, float radius) {
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    return box;
}

/// Calls `accept(creationIndex, collider)` for each collider whose circle overlaps the query
/// circle and whose layer is in `mask`, in no particular order.
template <class Accept>
void OverlapCircles(PhysicsWorld::Impl& impl, const Vec2& center, float radius, LayerMask mask,
                    Accept&& accept) {
    // The broad phase names the candidates.
    auto& candidates = impl.fixtureScratch;
    candidates.clear();
    BoxQuery boxes(candidates);
    impl.world.QueryAABB(&boxes, BoxAround(center, radius));

    // A wide query waits on memory, not arithmetic: each candidate's fixture is fetched a few
    // candidates ahead, its slot and body a few after that, so the loads overlap.
    constexpr std::size_t kFixtureAhead = 8;
    constexpr std::size_t kSlotAhead = 4;
    const std::size_t count = candidates.size();
    const b2Vec2 origin(center.x, center.y);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kFixtureAhead < count) __builtin_prefetch(candidates[i + kFixtureAhead]);
        if (i + kSlotAhead < count) {
            b2Fixture* next = candidates[i + kSlotAhead];
            __builtin_prefetch(&impl.colliders[next->GetUserData().pointer - 1]);
            __builtin_prefetch(&next->GetBody()->GetTransform());
        }
        if (const auto* slot = Overlapping(impl, *candidates[i], origin, radius, mask)) {
            accept(slot->creationIndex, slot->collider);
        }
    }
    // Static triggers are no fixtures, nor are some moving ones, nor far bodies.
    impl.OverlapFixtureless(origin, radius, mask, accept);
    impl.OverlapFar(origin, radius, mask, accept);
}

bool ValidQuery(const Vec2& center, float radius) {
    return std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(radius) && radius >= 0;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    _impl.reset();
    Box2DMemory::Release();
}

PhysicsWorld& PhysicsWorld::Install(World& world) {
    if (PhysicsWorld* existing = world.Service<PhysicsWorld>()) return *existing;
    PhysicsWorld& physics = world.Provide<PhysicsWorld>(std::make_shared<PhysicsWorld>());
    world.AddSystem(physics);
    return physics;
}

// ---- Collision matrix -----------------------------------------------------------------------

void PhysicsWorld::SetLayersInteract(int a, int b, bool interact) {
    if (!ValidLayer(a) || !ValidLayer(b) || LayersInteract(a, b) == interact) return;
    auto& rows = _impl->interacts;
    if (interact) {
        rows[static_cast<std::size_t>(a)] |= MaskOf(b);
        rows[static_cast<std::size_t>(b)] |= MaskOf(a);
    } else {
        rows[static_cast<std::size_t>(a)] &= ~MaskOf(b);
        rows[static_cast<std::size_t>(b)] &= ~MaskOf(a);
    }
    // Pairs on those layers are looked at again in the next step (ending or beginning there).
    ++_impl->neighbourEpoch;
    _impl->RefreshLayers();
    for (std::uint32_t index : _impl->liveColliders) {
        auto& slot = _impl->colliders[index];
        if (slot.layer == a || slot.layer == b) _impl->Refilter(slot);
    }
    for (std::size_t layer = 0; layer < kLayerCount; ++layer) {
        if (_impl->MeetsOnlyStaticTriggers(static_cast<int>(layer))) continue;
        for (std::uint32_t index : _impl->movers[layer]) _impl->GiveFixture(index);
    }
}

bool PhysicsWorld::LayersInteract(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (_impl->interacts[static_cast<std::size_t>(a)] & MaskOf(b)) != 0;
}

LayerMask PhysicsWorld::InteractionMask(int layer) const {
    return ValidLayer(layer) ? _impl->interacts[static_cast<std::size_t>(layer)] : 0;
}

// ---- Queries --------------------------------------------------------------------------------

Collider* PhysicsWorld::OverlapCircle(const Vec2& center, float radius, LayerMask mask) const {
    if (!ValidQuery(center, radius) || mask == 0) return nullptr;
    _impl->RefreshLayers();
    Collider* first = nullptr;
    std::uint64_t firstIndex = 0;
    OverlapCircles(*_impl, center, radius, mask, [&](std::uint64_t index, Collider* collider) {
        if (!first || index < firstIndex) {
            first = collider;
            firstIndex = index;
        }
    });
    return first;
}

bool PhysicsWorld::AnyOverlap(const Vec2& center, float radius, LayerMask mask) const {
    if (!ValidQuery(center, radius) || mask == 0) return false;
    _impl->RefreshLayers();
    AnyQuery query(*_impl, center, radius, mask);
    _impl->world.QueryAABB(&query, BoxAround(center, radius));
    if (query.found) return true;
    bool found = false;
    _impl->OverlapFixtureless(b2Vec2(center.x, center.y), radius, mask,
                              [&](std::uint64_t, Collider*) { found = true; });
    if (!found) {
        _impl->OverlapFar(b2Vec2(center.x, center.y), radius, mask,
                          [&](std::uint64_t, Collider*) { found = true; });
    }
    return found;
}

std::size_t PhysicsWorld::OverlapCircleAll(const Vec2& center, float radius, LayerMask mask,
                                           PooledVector<Collider*>& results) const {
    results.clear();
    if (!ValidQuery(center, radius) || mask == 0) return 0;
    _impl->RefreshLayers();
    // The creation index goes with the collider, so ordering reads no collider again.
    auto& found = _impl->queryScratch;
    found.clear();
    OverlapCircles(*_impl, center, radius, mask,
                   [&](std::uint64_t index, Collider* collider) { found.emplace_back(index, collider); });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Grown by doubling, not to the exact count: a crowd that thickens a few colliders at a
    // time would otherwise make the caller's list move on every new high.
    for (const auto& entry : found) results.push_back(entry.second);
    return results.size();
}

PooledVector<Collider*> PhysicsWorld::OverlapCircleAll(const Vec2& center, float radius,
                                                       LayerMask mask) const {
    PooledVector<Collider*> found;
    OverlapCircleAll(center, radius, mask, found);
    return found;
}

void PhysicsWorld::SyncTransforms() {
    _impl->busy = true;
    _impl->SyncIn();
    _impl->busy = false;
    _impl->Flush();
}

// ---- Diagnostics ----------------------------------------------------------------------------

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(_impl->liveBodies.size());
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(_impl->liveColliders.size());
}

int PhysicsWorld::TouchingContactCount() const {
    int count = static_cast<int>(_impl->trackedTouching + _impl->farPairs.size());
    for (const b2Contact* c = _impl->world.GetContactList(); c; c = c->GetNext()) {
        if (c->IsTouching()) ++count;
    }
    return count;
}

// ---- The fixed step -------------------------------------------------------------------------

void PhysicsWorld::OnFrameBegin(World&) {
    _impl->suppressed = false;
}

void PhysicsWorld::OnFixedStep(World&, float dt) {
    Impl& impl = *_impl;
    impl.suppressed = false;
    if (!(dt > 0) || !std::isfinite(dt)) return;
    impl.busy = true;
    impl.SyncIn();                                                  // (a)
    impl.StepCrowd(dt);                                             // the far crowd, as (b) would
    impl.TrackTriggerPairs();                                       // static triggers, as (b) would
    impl.world.Step(dt, kVelocityIterations, kPositionIterations);  // (b)
    impl.SettleHandedBack();                                        // far pairs Box2D let go
    impl.WriteBack();                                               // (c)
    impl.busy = false;
    impl.Flush();  // (d)
}

void PhysicsWorld::OnFrameEnd(World&) {
    _impl->suppressed = false;
}

void PhysicsWorld::OnSceneUnloading(World&) {
    // The whole scene goes: nobody is told about the pairs that end with it.
    _impl->suppressed = true;
    _impl->reports.clear();
    _impl->cursor = 0;
    _impl->ForgetPendingBegins();
}

}  // namespace rw
