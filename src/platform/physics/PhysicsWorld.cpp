#include "platform/physics/PhysicsWorld.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

/// Collects the colliders whose circle overlaps a query circle.
class OverlapQuery final : public b2QueryCallback {
public:
    using Found = std::vector<std::pair<std::uint64_t, Collider*>>;

    OverlapQuery(const PhysicsWorld::Impl& impl, const Vec2& center, float radius, LayerMask mask, Found* all)
        : _impl(impl), _center(center.x, center.y), _radius(radius), _mask(mask), _all(all) {}

    bool ReportFixture(b2Fixture* fixture) override {
        const auto& slot = _impl.colliders[fixture->GetUserData().pointer - 1];
        if (!slot.collider || (_mask & MaskOf(slot.object->Layer())) == 0) return true;
        const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
        const b2Vec2 center = b2Mul(fixture->GetBody()->GetTransform(), circle->m_p);
        const float reach = _radius + circle->m_radius;
        if (b2DistanceSquared(center, _center) > reach * reach) return true;
        if (_all) {
            // The creation index goes with the collider, so ordering reads no collider again.
            _all->emplace_back(slot.collider->CreationIndex(), slot.collider);
        } else if (!_first || slot.collider->CreationIndex() < _first->CreationIndex()) {
            _first = slot.collider;
        }
        return true;
    }

    Collider* First() const { return _first; }

private:
    const PhysicsWorld::Impl& _impl;
    b2Vec2 _center;
    float _radius;
    LayerMask _mask;
    Found* _all;
    Collider* _first = nullptr;
};

bool ValidQuery(const Vec2& center, float radius) {
    return std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(radius) && radius >= 0;
}

b2AABB BoxAround(const Vec2& center, float radius) {
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    return box;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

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
    for (std::uint32_t index : _impl->liveColliders) {
        auto& slot = _impl->colliders[index];
        if (slot.layer == a || slot.layer == b) _impl->Refilter(slot);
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
    OverlapQuery query(*_impl, center, radius, mask, nullptr);
    _impl->world.QueryAABB(&query, BoxAround(center, radius));
    return query.First();
}

std::size_t PhysicsWorld::OverlapCircleAll(const Vec2& center, float radius, LayerMask mask,
                                           std::vector<Collider*>& results) const {
    results.clear();
    if (!ValidQuery(center, radius) || mask == 0) return 0;
    OverlapQuery::Found& found = _impl->queryScratch;
    found.clear();
    OverlapQuery query(*_impl, center, radius, mask, &found);
    _impl->world.QueryAABB(&query, BoxAround(center, radius));
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    results.reserve(found.size());
    for (const auto& entry : found) results.push_back(entry.second);
    return results.size();
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(const Vec2& center, float radius,
                                                      LayerMask mask) const {
    std::vector<Collider*> results;
    OverlapCircleAll(center, radius, mask, results);
    return results;
}

void PhysicsWorld::SyncTransforms() {
    _impl->busy = true;
    _impl->SyncIn();
    _impl->busy = false;
    _impl->Flush();
}

// ---- Diagnostics ----------------------------------------------------------------------------

int PhysicsWorld::BodyCount() const {
    return _impl->world.GetBodyCount();
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(_impl->liveColliders.size());
}

int PhysicsWorld::TouchingContactCount() const {
    int count = 0;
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
    impl.world.Step(dt, kVelocityIterations, kPositionIterations);  // (b)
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
}

}  // namespace rw
