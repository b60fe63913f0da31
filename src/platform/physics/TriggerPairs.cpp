// The pairs of static triggers, kept by the bridge (PhysicsWorldImpl.hpp says why). Each step
// they are tested where Box2D tests its contacts, at the start of the step on the synced poses,
// with the test Box2D's circle contact makes: touching while the centres lie no farther apart
// than the two radii. Box2D's rule holds: only colliders of dynamic bodies meet them. Their
// reports join Box2D's in the one queue, so their order is the same rule's.
#include "platform/physics/PhysicsWorldImpl.hpp"

#include <algorithm>
#include <cmath>

namespace rw {

using physics_detail::kNone;
using physics_detail::LowestLayer;
using physics_detail::Neighbours;
using physics_detail::Partner;
using physics_detail::ReportKind;
using physics_detail::StaticTrigger;
using physics_detail::TriggerName;
using physics_detail::TriggerRole;

namespace {

std::size_t Index(int layer) {
    return static_cast<std::size_t>(layer);
}

/// The mover's first pair when it is the one with `fixed`, or kNone.
std::uint32_t HeadPair(const PhysicsWorld::Impl::ColliderSlot& moving, const StaticTrigger& fixed) {
    const bool head = moving.firstPartner != kNone && moving.headFixed == fixed.slot &&
                      moving.headFixedIncarnation == fixed.incarnation;
    return head ? moving.firstPartner : kNone;
}

}  // namespace

void PhysicsWorld::Impl::TakeRole(std::uint32_t index) {
    ColliderSlot& slot = colliders[index];
    if (!slot.attached || slot.role != TriggerRole::None) return;
    const b2BodyType type = bodies[slot.body].type;
    if (type == b2_staticBody && !slot.fixture) {
        slot.role = TriggerRole::Static;
        StaticTrigger entry;
        entry.slot = index;
        entry.incarnation = slot.incarnation;
        List(index, entry);
        StaticTriggerChanged(slot);
    } else if (type == b2_dynamicBody) {
        slot.role = TriggerRole::Moving;
        List(index, {});
        neighbours[index].valid = false;
    }
}

void PhysicsWorld::Impl::List(std::uint32_t index, const StaticTrigger& entry) {
    ColliderSlot& slot = colliders[index];
    if (slot.role == TriggerRole::Static) {
        auto& list = staticTriggers[Index(slot.layer)];
        slot.roleIndex = static_cast<std::uint32_t>(list.size());
        list.push_back(entry);
        staticLayers |= MaskOf(slot.layer);
        list.back().changedFor = 0;
        MarkChanged(list.back(), slot.layer);
    } else {
        auto& list = movers[Index(slot.layer)];
        slot.roleIndex = static_cast<std::uint32_t>(list.size());
        list.push_back(index);
        CountFixtureless(slot, +1);
    }
}

StaticTrigger PhysicsWorld::Impl::Unlist(ColliderSlot& slot) {
    StaticTrigger entry;
    if (slot.role == TriggerRole::Static) {
        auto& list = staticTriggers[Index(slot.layer)];
        entry = list[slot.roleIndex];
        list[slot.roleIndex] = list.back();
        colliders[list[slot.roleIndex].slot].roleIndex = slot.roleIndex;
        list.pop_back();
        if (list.empty()) staticLayers &= ~MaskOf(slot.layer);
    } else {
        auto& list = movers[Index(slot.layer)];
        list[slot.roleIndex] = list.back();
        colliders[list[slot.roleIndex]].roleIndex = slot.roleIndex;
        list.pop_back();
        CountFixtureless(slot, -1);
    }
    slot.roleIndex = kNone;
    return entry;
}

void PhysicsWorld::Impl::StaticTriggerChanged(const ColliderSlot& slot) {
    if (slot.role != TriggerRole::Static) return;
    StaticTrigger& entry = EntryOf(slot);
    const Circle circle = WorldCircle(slot);
    entry.center = circle.center;
    entry.radius = circle.radius;
    MarkChanged(entry, slot.layer);
}

void PhysicsWorld::Impl::FreePartner(std::uint32_t node) {
    Partner& pair = partners[node];
    if (pair.prevOfMover != kNone) {
        partners[pair.prevOfMover].nextOfMover = pair.nextOfMover;
    } else {
        ColliderSlot& mover = colliders[pair.mover];
        mover.firstPartner = pair.nextOfMover;
        mover.headFixed = pair.nextOfMover != kNone ? partners[pair.nextOfMover].fixed : kNone;
        mover.headFixedIncarnation =
            pair.nextOfMover != kNone ? partners[pair.nextOfMover].fixedIncarnation : 0;
    }
    if (pair.nextOfMover != kNone) partners[pair.nextOfMover].prevOfMover = pair.prevOfMover;
    StaticTrigger& fixed = EntryOf(colliders[pair.fixed]);
    if (pair.prevOfFixed != kNone) {
        partners[pair.prevOfFixed].nextOfFixed = pair.nextOfFixed;
    } else {
        fixed.firstPartner = pair.nextOfFixed;
    }
    if (pair.nextOfFixed != kNone) partners[pair.nextOfFixed].prevOfFixed = pair.prevOfFixed;
    --colliders[pair.mover].partnerCount;
    --fixed.partnerCount;
    --trackedTouching;
    pair.nextOfMover = freePartner;
    freePartner = node;
}

void PhysicsWorld::Impl::DropRole(std::uint32_t index) {
    ColliderSlot& slot = colliders[index];
    if (slot.role == TriggerRole::None) return;
    std::uint32_t& first = slot.role == TriggerRole::Moving ? slot.firstPartner : EntryOf(slot).firstPartner;
    while (first != kNone) {
        const Partner pair = partners[first];
        FreePartner(first);
        RecordTriggerEnd(pair.mover, pair.fixed);
    }
    Unlist(slot);
    slot.role = TriggerRole::None;
}

void PhysicsWorld::Impl::CountPairable(const ColliderSlot& slot, int delta) {
    if (slot.role == TriggerRole::Static) return;
    std::uint32_t& count = pairableOnLayer[Index(slot.layer)];
    count = static_cast<std::uint32_t>(static_cast<int>(count) + delta);
    if (delta < 0 || count != 1) return;
    // The first of its layer: moving triggers that reach the layer meet it in Box2D.
    for (std::size_t layer = 0; layer < kLayerCount; ++layer) {
        if ((interacts[layer] & MaskOf(slot.layer)) == 0) continue;
        for (const std::uint32_t mover : movers[layer]) GiveFixture(mover);
    }
}

void PhysicsWorld::Impl::CountFixtureless(const ColliderSlot& slot, int delta) {
    if (slot.fixture) return;
    std::uint32_t& count = fixturelessMovers[Index(slot.layer)];
    count = static_cast<std::uint32_t>(static_cast<int>(count) + delta);
    fixturelessLayers =
        count != 0 ? fixturelessLayers | MaskOf(slot.layer) : fixturelessLayers & ~MaskOf(slot.layer);
}

void PhysicsWorld::Impl::SetLayer(ColliderSlot& slot, int layer) {
    const std::uint32_t index = static_cast<std::uint32_t>(&slot - colliders.data());
    if (slot.body != kNone && bodies[slot.body].crowdIndex != kNone) crowdLayers |= MaskOf(layer);
    CountPairable(slot, -1);
    // The role's entry moves to the new layer's list; the pairs stay and are judged by the next
    // step, as Box2D judges a refiltered pair.
    if (slot.role == TriggerRole::None) {
        slot.layer = layer;
    } else {
        ++neighbourEpoch;
        const StaticTrigger entry = Unlist(slot);
        slot.layer = layer;
        List(index, entry);
    }
    CountPairable(slot, +1);
    Refilter(slot);
    if (!MeetsOnlyStaticTriggers(layer)) GiveFixture(index);
}

bool PhysicsWorld::Impl::MeetsOnlyStaticTriggers(int layer) const {
    for (LayerMask reach = interacts[Index(layer)]; reach != 0; reach &= reach - 1) {
        if (pairableOnLayer[LowestLayer(reach)] != 0) return false;
    }
    return true;
}

void PhysicsWorld::Impl::GiveFixture(std::uint32_t index) {
    ColliderSlot& slot = colliders[index];
    if (slot.fixture || slot.role != TriggerRole::Moving) return;
    CountFixtureless(slot, -1);
    BodySlot& body = bodies[slot.body];
    slot.fixture = NewFixture(index, body, slot.built);
    SeekNewPairs(*body.body);
}

namespace {

/// Whether the static trigger's edge lies within Impl::kSkin of the circle's: a little more,
/// so that rounding can never leave out one that could touch or part.
bool Near(const b2Vec2& center, float radius, const StaticTrigger& fixed, float skin) {
    const float sum = fixed.radius + radius;
    const float slack = skin + 1e-5f * sum;
    const float distanceSquared = b2DistanceSquared(fixed.center, center);
    if (distanceSquared > (sum + slack) * (sum + slack)) return false;
    const float inner = sum - slack;
    return inner <= 0 || distanceSquared >= inner * inner;
}

}  // namespace

inline void PhysicsWorld::Impl::TrackAll(std::uint32_t index, LayerMask reach, bool listing) {
    // Every static trigger of an interacting layer against this moving collider.
    std::uint32_t touching = 0;
    Neighbours* list = nullptr;
    if (listing) {
        list = &neighbours[index];
        list->nearby.clear();
    }
    if (reach != 0) {
        const Circle circle = WorldCircle(colliders[index]);
        for (LayerMask layers = reach; layers != 0; layers &= layers - 1) {
            for (StaticTrigger& fixed : staticTriggers[LowestLayer(layers)]) {
                if (list && Near(circle.center, circle.radius, fixed, kSkin))
                    list->nearby.push_back({fixed.slot, fixed.incarnation});
                if (!physics_detail::Touch(fixed.center, fixed.radius, circle.center, circle.radius))
                    continue;
                Touching(index, fixed);
                ++touching;
            }
        }
        if (list) {
            list->circle = circle;
            list->epoch = neighbourEpoch;
            list->valid = true;
        }
    }

    // Pairs the step did not find touching end (there are some unless it found them all).
    if (touching == colliders[index].partnerCount) return;
    std::uint32_t node = colliders[index].firstPartner;
    while (node != kNone) {
        const Partner pair = partners[node];
        if (pair.seenStep != trackStep) {
            FreePartner(node);
            RecordTriggerEnd(pair.mover, pair.fixed);
        }
        node = pair.nextOfMover;
    }
}

void PhysicsWorld::Impl::TrackTriggerPairs() {
    if (staticLayers == 0 && trackedTouching == 0) {
        ForgetChanges();
        return;
    }
    ++trackStep;
    // A crowd's colliders lie all over memory, and so do what they lead to: each collider's
    // slot is fetched a few movers ahead, and from it, a few movers later, where its body
    // stands, so the loads overlap instead of waiting one after the other.
    constexpr std::size_t kSlotAhead = 8, kPlaceAhead = 4;
    const auto fetchSlot = [&](std::uint32_t index) {
        const char* slot = reinterpret_cast<const char*>(&colliders[index]);
        __builtin_prefetch(slot);
        __builtin_prefetch(slot + sizeof(ColliderSlot) - 1);
    };
    const auto fetchPlace = [&](std::uint32_t index) {
        const ColliderSlot& slot = colliders[index];
        if (slot.body == kNone) return;
        const std::uint32_t mark = bodyMarks[slot.body];
        if (IsFarMark(mark)) {
            __builtin_prefetch(&crowdPoints[CrowdPlaceOf(mark)]);
        } else {
            __builtin_prefetch(&bodies[slot.body]);
        }
    };
    for (std::size_t layer = 0; layer < kLayerCount; ++layer) {
        const auto& list = movers[layer];
        if (list.empty()) continue;
        const LayerMask reach = interacts[layer] & staticLayers;
        std::size_t met = 0;
        for (LayerMask layers = reach; layers != 0; layers &= layers - 1) {
            met += staticTriggers[LowestLayer(layers)].size();
        }
        const bool listing = met >= kListFrom;
        // Lists left unkept while a layer's movers test everything are stale when it lists again.
        if (!listing && (listingLayers & MaskOf(static_cast<int>(layer))) != 0) ++neighbourEpoch;
        listingLayers = listing ? listingLayers | MaskOf(static_cast<int>(layer))
                                : listingLayers & ~MaskOf(static_cast<int>(layer));
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i + kSlotAhead < list.size()) fetchSlot(list[i + kSlotAhead]);
            if (i + kPlaceAhead < list.size()) fetchPlace(list[i + kPlaceAhead]);
            const std::uint32_t index = list[i];
            if (reach == 0 && colliders[index].firstPartner == kNone) continue;
            if (!listing || !TrackNeighbours(index, reach)) TrackAll(index, reach, listing);
        }
    }
    ForgetChanges();
}

void PhysicsWorld::Impl::ForgetChanges() {
    for (; changedLayers != 0; changedLayers &= changedLayers - 1) {
        changedTriggers[LowestLayer(changedLayers)].clear();
    }
}

bool PhysicsWorld::Impl::TrackNeighbours(std::uint32_t index, LayerMask reach) {
    Neighbours& list = neighbours[index];
    if (!list.valid || list.epoch != neighbourEpoch) return false;
    const Circle now = WorldCircle(colliders[index]);
    // Moving or growing by d changes the gap to any circle by at most d. What rounding could
    // add is kept well inside the allowance.
    const Circle& then = list.circle;
    const float drift = b2Distance(now.center, then.center) + std::abs(now.radius - then.radius);
    const float allowance =
        kSkin - 1e-5f * (std::abs(then.center.x) + std::abs(then.center.y) + then.radius + 1);
    if (!(drift < allowance)) return false;

    // The neighbours; those gone since are struck off.
    for (std::size_t i = 0; i < list.nearby.size();) {
        if (StaticTrigger* fixed = Resolve(list.nearby[i])) {
            Judge(index, now, *fixed);
            ++i;
        } else {
            list.nearby[i] = list.nearby.back();
            list.nearby.pop_back();
        }
    }
    // Static triggers that changed, wherever they are now; those now near become neighbours.
    for (LayerMask layers = reach; layers != 0; layers &= layers - 1) {
        for (const TriggerName& name : changedTriggers[LowestLayer(layers)]) {
            StaticTrigger* fixed = Resolve(name);
            if (!fixed) continue;
            Judge(index, now, *fixed);
            if (Near(then.center, then.radius, *fixed, kSkin) &&
                std::find(list.nearby.begin(), list.nearby.end(), name) == list.nearby.end()) {
                list.nearby.push_back(name);
            }
        }
    }
    return true;
}

void PhysicsWorld::Impl::Judge(std::uint32_t mover, const Circle& circle, StaticTrigger& fixed) {
    if (physics_detail::Touch(fixed.center, fixed.radius, circle.center, circle.radius)) {
        Touching(mover, fixed);
        return;
    }
    const std::uint32_t node = FindPair(mover, fixed);
    if (node == kNone) return;
    FreePartner(node);
    RecordTriggerEnd(mover, fixed.slot);
}

StaticTrigger* PhysicsWorld::Impl::Resolve(const TriggerName& name) {
    const ColliderSlot& slot = colliders[name.slot];
    if (slot.role != TriggerRole::Static || slot.incarnation != name.incarnation) return nullptr;
    return &EntryOf(slot);
}

void PhysicsWorld::Impl::MarkChanged(StaticTrigger& entry, int layer) {
    if (entry.changedFor == trackStep + 1) return;
    entry.changedFor = trackStep + 1;
    changedTriggers[Index(layer)].push_back({entry.slot, entry.incarnation});
    changedLayers |= MaskOf(layer);
}

StaticTrigger& PhysicsWorld::Impl::EntryOf(const ColliderSlot& slot) {
    return staticTriggers[Index(slot.layer)][slot.roleIndex];
}

std::uint32_t PhysicsWorld::Impl::FindPair(std::uint32_t mover, const StaticTrigger& fixed) const {
    // Looked up in the shorter of the two lists.
    const ColliderSlot& moving = colliders[mover];
    if (moving.partnerCount <= fixed.partnerCount) {
        if (const std::uint32_t head = HeadPair(moving, fixed); head != kNone) return head;
        for (std::uint32_t node = moving.firstPartner; node != kNone; node = partners[node].nextOfMover) {
            if (partners[node].fixed == fixed.slot && partners[node].fixedIncarnation == fixed.incarnation) {
                return node;
            }
        }
    } else {
        for (std::uint32_t node = fixed.firstPartner; node != kNone; node = partners[node].nextOfFixed) {
            if (partners[node].mover == mover && partners[node].moverIncarnation == moving.incarnation) {
                return node;
            }
        }
    }
    return kNone;
}

void PhysicsWorld::Impl::Touching(std::uint32_t mover, StaticTrigger& still) {
    ColliderSlot& moving = colliders[mover];
    const StaticTrigger& fixed = still;
    // A pair touching already: mostly the mover's first, found without a call.
    std::uint32_t found = moving.partnerCount <= fixed.partnerCount ? HeadPair(moving, fixed) : kNone;
    if (found == kNone) found = FindPair(mover, still);
    if (found != kNone) {
        partners[found].seenStep = trackStep;
        return;
    }
    // A new one: at the head of both lists.
    std::uint32_t node = freePartner;
    if (node != kNone) {
        freePartner = partners[node].nextOfMover;
    } else {
        node = static_cast<std::uint32_t>(partners.size());
        partners.emplace_back();
    }
    Partner& pair = partners[node];
    pair = Partner{};
    pair.mover = mover;
    pair.moverIncarnation = moving.incarnation;
    pair.fixed = fixed.slot;
    pair.fixedIncarnation = fixed.incarnation;
    pair.seenStep = trackStep;
    pair.nextOfMover = moving.firstPartner;
    if (moving.firstPartner != kNone) partners[moving.firstPartner].prevOfMover = node;
    moving.firstPartner = node;
    moving.headFixed = fixed.slot;
    moving.headFixedIncarnation = fixed.incarnation;
    pair.nextOfFixed = still.firstPartner;
    if (still.firstPartner != kNone) partners[still.firstPartner].prevOfFixed = node;
    still.firstPartner = node;
    ++moving.partnerCount;
    ++still.partnerCount;
    ++trackedTouching;
    if (!suppressed) Record(mover, fixed.slot, ReportKind::TriggerBegin);
}

}  // namespace rw
