// The contact half of PhysicsWorld::Impl: Box2D's callbacks only record reports (Box2D is
// locked while it calls them); Flush delivers them once Box2D has returned.
#include "platform/physics/PhysicsWorldImpl.hpp"

#include <algorithm>

namespace rw {
namespace {

using physics_detail::kNone;
using physics_detail::Report;
using physics_detail::ReportKind;
using physics_detail::SlotOf;

bool IsTriggerPair(const b2Contact* contact) {
    return physics_detail::IsTrigger(*contact->GetFixtureA()) ||
           physics_detail::IsTrigger(*contact->GetFixtureB());
}

bool ByPair(const Report& a, const Report& b) {
    if (a.creationA != b.creationA) return a.creationA < b.creationA;
    if (a.creationB != b.creationB) return a.creationB < b.creationB;
    return a.order < b.order;
}

void Notify(const Ref<GameObject>& target, ReportKind kind, const Ref<Collider>& other) {
    // Index loop, resolving again after every handler: one may add components to its object,
    // and nothing it does may leave us holding a pointer to something gone.
    for (std::size_t i = 0;; ++i) {
        GameObject* object = target.Get();
        Collider* partner = other.Get();
        if (!object || !partner || i >= object->Components().size()) return;
        Component& component = *object->Components()[i];
        switch (kind) {
            case ReportKind::TriggerBegin:
                component.OnTriggerBegin(*partner);
                break;
            case ReportKind::TriggerEnd:
                component.OnTriggerEnd(*partner);
                break;
            case ReportKind::CollisionBegin:
                component.OnCollisionBegin(*partner);
                break;
        }
    }
}

/// One side's delivery: the collider's object, then its body's object when different.
void DeliverSide(ReportKind kind, const Ref<Collider>& self, const Ref<GameObject>& bodyObject,
                 const Ref<Collider>& other) {
    Collider* own = self.Get();
    if (!own) return;
    const Ref<GameObject> ownObject(own->Object());
    Notify(ownObject, kind, other);
    if (bodyObject.Get() && bodyObject.Get() != ownObject.Get()) Notify(bodyObject, kind, other);
}

}  // namespace

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const int layerA = colliders[SlotOf(*a)].layer;
    const int layerB = colliders[SlotOf(*b)].layer;
    return (interacts[static_cast<std::size_t>(layerA)] & MaskOf(layerB)) != 0;
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    if (suppressed) return;
    const bool trigger = IsTriggerPair(contact);
    // A pair the bridge kept while one side was far was touching all along.
    if (trigger && !handedBack.empty() &&
        TakeHandedBack(SlotOf(*contact->GetFixtureA()), SlotOf(*contact->GetFixtureB()))) {
        return;
    }
    if (!trigger && lastCameBack == crowdStep &&
        CrowdPairCameBack(SlotOf(*contact->GetFixtureA()), SlotOf(*contact->GetFixtureB()))) {
        return;
    }
    Record(contact, trigger ? ReportKind::TriggerBegin : ReportKind::CollisionBegin);
}

void PhysicsWorld::Impl::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Box2D enables every contact again before it calls this, so the pair never pushes.
    if (IsTriggerPair(contact)) contact->SetEnabled(false);
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    // Solid pairs report only their begin; the bridge keeps the trigger pairs of a body going far.
    if (goingFar || !IsTriggerPair(contact)) return;
    RecordTriggerEnd(SlotOf(*contact->GetFixtureA()), SlotOf(*contact->GetFixtureB()));
}

void PhysicsWorld::Impl::RecordTriggerEnd(std::uint32_t a, std::uint32_t b) {
    if (suppressed) return;
    // A pair that ends before its begin was delivered is never reported at all.
    if (CancelPendingBegin(a, colliders[a].incarnation, b, colliders[b].incarnation)) return;
    Record(a, b, ReportKind::TriggerEnd);
}

void PhysicsWorld::Impl::Record(b2Contact* contact, ReportKind kind) {
    Record(SlotOf(*contact->GetFixtureA()), SlotOf(*contact->GetFixtureB()), kind);
}

void PhysicsWorld::Impl::Record(std::uint32_t a, std::uint32_t b, ReportKind kind) {
    if (!colliders[a].collider || !colliders[b].collider) return;
    if (colliders[b].collider->CreationIndex() < colliders[a].collider->CreationIndex()) std::swap(a, b);
    auto bodyObject = [&](const ColliderSlot& slot) -> Ref<GameObject> {
        if (slot.body == kNone) return {};
        Rigidbody* rb = bodies[slot.body].rigidbody;
        if (!rb || &rb->Object() == slot.object) return {};
        return Ref<GameObject>(rb->Object());
    };
    const ColliderSlot& sa = colliders[a];
    const ColliderSlot& sb = colliders[b];
    Report& report = reports.emplace_back();
    report.kind = kind;
    report.order = nextOrder++;
    report.slotA = a;
    report.slotB = b;
    report.incarnationA = sa.incarnation;
    report.incarnationB = sb.incarnation;
    report.creationA = sa.collider->CreationIndex();
    report.creationB = sb.collider->CreationIndex();
    report.a = Ref<Collider>(sa.collider);
    report.b = Ref<Collider>(sb.collider);
    report.bodyObjectA = bodyObject(sa);
    report.bodyObjectB = bodyObject(sb);
    if (kind == ReportKind::TriggerBegin) {
        const std::uint32_t bit = PendingBeginBit(a, sa.incarnation, b, sb.incarnation);
        pendingBegins[bit / 64] |= std::uint64_t{1} << (bit % 64);
        anyPendingBegin = true;
    }
}

std::uint32_t PhysicsWorld::Impl::PendingBeginBit(std::uint32_t slotA, std::uint32_t incA,
                                                  std::uint32_t slotB, std::uint32_t incB) {
    // The same bit whichever side comes first.
    if (slotB < slotA) {
        std::swap(slotA, slotB);
        std::swap(incA, incB);
    }
    std::uint64_t key = (std::uint64_t{slotA} << 32 | slotB) * 0x9e3779b97f4a7c15ull;
    key ^= (std::uint64_t{incA} << 32 | incB) * 0xc2b2ae3d27d4eb4full;
    return static_cast<std::uint32_t>((key ^ (key >> 29)) >> 48) % kPendingBeginBits;
}

void PhysicsWorld::Impl::ForgetPendingBegins() {
    if (!anyPendingBegin) return;
    pendingBegins.fill(0);
    anyPendingBegin = false;
}

bool PhysicsWorld::Impl::CancelPendingBegin(std::uint32_t slotA, std::uint32_t incA, std::uint32_t slotB,
                                            std::uint32_t incB) {
    // Most pairs that end had begun in an earlier step: their begin is long delivered, and the
    // filter says so without a walk over every report of this step.
    const std::uint32_t bit = PendingBeginBit(slotA, incA, slotB, incB);
    if ((pendingBegins[bit / 64] & std::uint64_t{1} << (bit % 64)) == 0) return false;
    for (std::size_t i = cursor; i < reports.size(); ++i) {
        Report& r = reports[i];
        if (r.kind != ReportKind::TriggerBegin || r.cancelled) continue;
        const bool same =
            (r.slotA == slotA && r.incarnationA == incA && r.slotB == slotB && r.incarnationB == incB) ||
            (r.slotA == slotB && r.incarnationA == incB && r.slotB == slotA && r.incarnationB == incA);
        if (same) {
            r.cancelled = true;
            return true;
        }
    }
    return false;
}

bool PhysicsWorld::Impl::IsCurrent(std::uint32_t slot, std::uint32_t incarnation,
                                   const Collider* collider) const {
    const ColliderSlot& s = colliders[slot];
    return s.collider == collider && s.incarnation == incarnation && s.attached;
}

void PhysicsWorld::Impl::Deliver(const Report& report) {
    if (report.cancelled) return;
    Collider* a = report.a.Get();
    Collider* b = report.b.Get();
    if (!a || !b) return;
    if (report.kind != ReportKind::TriggerEnd && (!IsCurrent(report.slotA, report.incarnationA, a) ||
                                                  !IsCurrent(report.slotB, report.incarnationB, b))) {
        return;  // a side left (and came back) before delivery; the new pair begins on its own
    }
    DeliverSide(report.kind, report.a, report.bodyObjectA, report.b);
    DeliverSide(report.kind, report.b, report.bodyObjectB, report.a);
}

void PhysicsWorld::Impl::Flush() {
    if (busy || delivering || suppressed) return;
    struct Scope {
        bool& flag;
        explicit Scope(bool& f) : flag(f) { flag = true; }
        ~Scope() { flag = false; }
    } scope(delivering);
    // Reports recorded by the handlers join the queue and are delivered after those waiting.
    while (cursor < reports.size()) {
        const std::size_t end = reports.size();
        std::sort(reports.begin() + static_cast<std::ptrdiff_t>(cursor),
                  reports.begin() + static_cast<std::ptrdiff_t>(end), ByPair);
        // (A handler that loads a scene outside a frame empties the queue under us.)
        while (cursor < end && cursor < reports.size()) {
            const Report report = reports[cursor++];  // a copy: handlers may grow the queue
            Deliver(report);
        }
    }
    reports.clear();
    cursor = 0;
    ForgetPendingBegins();
}

}  // namespace rw
