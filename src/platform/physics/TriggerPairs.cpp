// The trigger pairs the bridge tracks itself: a trigger on a static body against a trigger on a
// dynamic one (PhysicsWorldImpl.hpp says why). Each step they are tested where Box2D tests its
// contacts, at the start of the step on the synced poses, with the test Box2D's circle contact
// makes: touching while the centres lie no farther apart than the two radii. Their reports join
// Box2D's in the one queue, so their order is the same rule's.
#include "platform/physics/PhysicsWorldImpl.hpp"

namespace rw {

using physics_detail::kNone;
using physics_detail::Partner;
using physics_detail::StaticTrigger;
using physics_detail::ReportKind;
using physics_detail::TriggerRole;

bool PhysicsWorld::Impl::IsTrackedPair(const b2Fixture& a, const b2Fixture& b) {
    // Box2D asks only about pairs with a dynamic body in them, so one static side is enough.
    return physics_detail::IsTrigger(a) && physics_detail::IsTrigger(b) &&
           (a.GetBody()->GetType() == b2_staticBody || b.GetBody()->GetType() == b2_staticBody);
}

void PhysicsWorld::Impl::TakeRole(std::uint32_t index) {
    ColliderSlot& slot = colliders[index];
    if (!slot.fixture || !slot.builtTrigger || slot.role != TriggerRole::None) return;
    // Kinematic triggers meet static ones nowhere (Box2D's rule), so they take no part here.
    switch (bodies[slot.body].body->GetType()) {
        case b2_staticBody:
            slot.role = TriggerRole::Static;
            slot.roleIndex = static_cast<std::uint32_t>(staticTriggers.size());
            staticTriggers.push_back({});
            staticTriggers.back().slot = index;
            StaticTriggerChanged(slot);
            break;
        case b2_dynamicBody:
            slot.role = TriggerRole::Moving;
            slot.roleIndex = static_cast<std::uint32_t>(movingTriggers.size());
            movingTriggers.push_back(index);
            break;
        case b2_kinematicBody:
            break;
    }
}

void PhysicsWorld::Impl::StaticTriggerChanged(const ColliderSlot& slot) {
    if (slot.role != TriggerRole::Static) return;
    StaticTrigger& entry = staticTriggers[slot.roleIndex];
    entry.center = b2Mul(bodies[slot.body].body->GetTransform(), slot.built.center);
    entry.radius = slot.built.radius;
    entry.layer = MaskOf(slot.layer);
}

void PhysicsWorld::Impl::FreePartner(std::uint32_t node) {
    --colliders[partners[node].slot].partnerCount;
    --trackedTouching;
    partners[node].next = freePartner;
    freePartner = node;
}

void PhysicsWorld::Impl::DropRole(std::uint32_t index) {
    ColliderSlot& slot = colliders[index];
    if (slot.role == TriggerRole::Static) {
        StaticTrigger& entry = staticTriggers[slot.roleIndex];
        while (entry.firstPartner != kNone) {
            const std::uint32_t node = entry.firstPartner;
            const std::uint32_t other = partners[node].slot;
            entry.firstPartner = partners[node].next;
            FreePartner(node);
            RecordTriggerEnd(index, other);
        }
        staticTriggers[slot.roleIndex] = staticTriggers.back();
        colliders[staticTriggers[slot.roleIndex].slot].roleIndex = slot.roleIndex;
        staticTriggers.pop_back();
    } else if (slot.role == TriggerRole::Moving) {
        for (std::size_t i = 0; i < staticTriggers.size() && slot.partnerCount > 0; ++i) {
            std::uint32_t* link = &staticTriggers[i].firstPartner;
            while (*link != kNone) {
                const std::uint32_t node = *link;
                if (partners[node].slot != index) {
                    link = &partners[node].next;
                    continue;
                }
                *link = partners[node].next;
                FreePartner(node);
                RecordTriggerEnd(staticTriggers[i].slot, index);
            }
        }
        movingTriggers[slot.roleIndex] = movingTriggers.back();
        colliders[movingTriggers[slot.roleIndex]].roleIndex = slot.roleIndex;
        movingTriggers.pop_back();
    }
    slot.role = TriggerRole::None;
    slot.roleIndex = kNone;
}

void PhysicsWorld::Impl::BodyTypeChanging(std::uint32_t bodySlot) {
    for (std::uint32_t c = bodies[bodySlot].firstCollider; c != kNone; c = colliders[c].nextOnBody) {
        Tighten(colliders[c]);  // Box2D may pair it with anything once it is no moving trigger
        CountFixture(colliders[c], -1);
        DropRole(c);
    }
}

void PhysicsWorld::Impl::BodyTypeChanged(std::uint32_t bodySlot) {
    for (std::uint32_t c = bodies[bodySlot].firstCollider; c != kNone; c = colliders[c].nextOnBody) {
        TakeRole(c);
        CountFixture(colliders[c], +1);
    }
}

void PhysicsWorld::Impl::CountFixture(const ColliderSlot& slot, int delta) {
    if (slot.role == TriggerRole::Static) return;
    std::uint32_t& count = untracked[static_cast<std::size_t>(slot.layer)];
    count = static_cast<std::uint32_t>(static_cast<int>(count) + delta);
    if (delta < 0 || count != 1) return;
    // The first such fixture of its layer: moving triggers that reach the layer meet it in Box2D.
    for (const std::uint32_t index : movingTriggers) {
        if ((interacts[static_cast<std::size_t>(colliders[index].layer)] & MaskOf(slot.layer)) != 0) {
            Tighten(colliders[index]);
        }
    }
}

void PhysicsWorld::Impl::SetLayer(ColliderSlot& slot, int layer) {
    if (slot.fixture) CountFixture(slot, -1);
    slot.layer = layer;
    if (slot.fixture) CountFixture(slot, +1);
    Refilter(slot);
    if (slot.role == TriggerRole::Moving && !MayLoosen(slot)) Tighten(slot);
}

bool PhysicsWorld::Impl::MayLoosen(const ColliderSlot& slot) const {
    if (slot.role != TriggerRole::Moving) return false;
    for (LayerMask reach = interacts[static_cast<std::size_t>(slot.layer)]; reach != 0; reach &= reach - 1) {
        if (untracked[static_cast<std::size_t>(__builtin_ctz(reach))] != 0) return false;
    }
    return true;
}

void PhysicsWorld::Impl::Tighten(ColliderSlot& slot) {
    if (!slot.fixture || (slot.boxed.radius == slot.built.radius && slot.boxed.center == slot.built.center)) return;
    slot.boxed = slot.built;
    auto* shape = static_cast<b2CircleShape*>(slot.fixture->GetShape());
    shape->m_p = slot.built.center;
    shape->m_radius = slot.built.radius;
    SeekNewPairs(*bodies[slot.body].body);
}

void PhysicsWorld::Impl::TrackTriggerPairs() {
    if (trackedTouching == 0 && (staticTriggers.empty() || movingTriggers.empty())) return;
    ++trackStep;

    // 1. The moving triggers where the step finds them, and the layers they reach together.
    moverScratch.clear();
    LayerMask reached = 0;
    for (const std::uint32_t index : movingTriggers) {
        const ColliderSlot& slot = colliders[index];
        const LayerMask mask = interacts[static_cast<std::size_t>(slot.layer)];
        if (mask == 0) continue;
        const b2Transform& pose = bodies[slot.body].body->GetTransform();
        moverScratch.push_back({index, slot.incarnation, mask, b2Mul(pose, slot.built.center), slot.built.radius});
        reached |= mask;
    }

    for (StaticTrigger& fixed : staticTriggers) {
        if ((reached & fixed.layer) == 0 && fixed.firstPartner == kNone) continue;

        // 2. Every moving trigger of an interacting layer against this static one.
        for (const Mover& mover : moverScratch) {
            if ((mover.interacts & fixed.layer) == 0) continue;
            const float reach = fixed.radius + mover.radius;
            if (b2DistanceSquared(fixed.center, mover.center) > reach * reach) continue;
            std::uint32_t node = fixed.firstPartner;
            while (node != kNone &&
                   (partners[node].slot != mover.slot || partners[node].incarnation != mover.incarnation)) {
                node = partners[node].next;
            }
            if (node != kNone) {
                partners[node].seenStep = trackStep;
                continue;
            }
            if (freePartner != kNone) {
                node = freePartner;
                freePartner = partners[node].next;
            } else {
                node = static_cast<std::uint32_t>(partners.size());
                partners.emplace_back();
            }
            partners[node] = Partner{mover.slot, mover.incarnation, trackStep, fixed.firstPartner};
            fixed.firstPartner = node;
            ++colliders[mover.slot].partnerCount;
            ++trackedTouching;
            if (!suppressed) Record(fixed.slot, mover.slot, ReportKind::TriggerBegin);
        }

        // 3. Pairs the step did not find touching end.
        std::uint32_t* link = &fixed.firstPartner;
        while (*link != kNone) {
            const std::uint32_t node = *link;
            if (partners[node].seenStep == trackStep) {
                link = &partners[node].next;
                continue;
            }
            const std::uint32_t other = partners[node].slot;
            *link = partners[node].next;
            FreePartner(node);
            RecordTriggerEnd(fixed.slot, other);
        }
    }
}

}  // namespace rw
