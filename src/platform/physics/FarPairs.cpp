// The trigger pairs of far crowd bodies, kept by the bridge. A far body has no contact in Box2D,
// yet a shot flying out of the view must be told when it meets one, as Box2D would tell it, and
// a body touching a trigger pair must hear its end when they part. Holding the crowd round every
// shot in Box2D kept discs of it in full far out of sight, and holding every body that touched a
// dasher kept dozens more; the bridge keeps those pairs itself instead, with Box2D's test, on the
// poses Box2D would test them on (where the step begins), and reports them through the same
// queue. A pair changes hands with its far body: taken over as it goes far, handed back as it
// returns, and Box2D's own begin of a pair handed back is no report, for the pair was touching
// all along. New pairs begin here only between a far body and a moving body of triggers only (a
// shot, a zone): far crowd bodies meet no new crowd, as before.
//
// Solid guests (the mage, a companion) still hold the crowd round them in Box2D: they push.
#include "platform/physics/PhysicsWorldImpl.hpp"

#include <algorithm>

namespace rw {

using physics_detail::FarPair;
using physics_detail::kNone;
using physics_detail::Outside;
using physics_detail::SlotOf;

FarPair PhysicsWorld::Impl::PairOf(std::uint32_t a, std::uint32_t b) const {
    if (b < a) std::swap(a, b);
    return {a, colliders[a].incarnation, b, colliders[b].incarnation};
}

void PhysicsWorld::Impl::CountFarPair(const FarPair& pair, int delta) {
    for (const std::uint32_t slot : {pair.slotA, pair.slotB}) {
        std::uint32_t& count = colliders[slot].farPairCount;
        count = static_cast<std::uint32_t>(static_cast<int>(count) + delta);
    }
}

void PhysicsWorld::Impl::KeepFarPairs(b2Body& body) {
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
        b2Contact& contact = *edge->contact;
        if (!contact.IsTouching()) continue;
        const b2Fixture& a = *contact.GetFixtureA();
        const b2Fixture& b = *contact.GetFixtureB();
        if (!physics_detail::IsTrigger(a) && !physics_detail::IsTrigger(b)) continue;
        // Judged again on this step's poses, as Box2D would judge it (TrackFarPairs).
        farPairs.push_back(PairOf(SlotOf(a), SlotOf(b)));
        CountFarPair(farPairs.back(), +1);
    }
}

void PhysicsWorld::Impl::HandBackFarPairs(std::uint32_t index) {
    bool any = false;
    for (std::uint32_t c = bodies[index].firstCollider; c != kNone && !any; c = colliders[c].nextOnBody) {
        any = colliders[c].farPairCount != 0;
    }
    if (!any) return;
    // A pair whose other side is far too stays here.
    std::erase_if(farPairs, [&](const FarPair& pair) {
        const std::uint32_t bodyA = colliders[pair.slotA].body, bodyB = colliders[pair.slotB].body;
        if (bodyA != index && bodyB != index) return false;
        if (bodies[bodyA == index ? bodyB : bodyA].far) return false;
        handedBack.push_back(pair);
        return true;
    });
}

bool PhysicsWorld::Impl::TakeHandedBack(std::uint32_t a, std::uint32_t b) {
    const FarPair pair = PairOf(a, b);
    const auto found = std::find(handedBack.begin(), handedBack.end(), pair);
    if (found == handedBack.end()) return false;
    *found = handedBack.back();
    handedBack.pop_back();
    CountFarPair(pair, -1);
    return true;
}

void PhysicsWorld::Impl::SettleHandedBack() {
    for (const FarPair& pair : handedBack) {
        CountFarPair(pair, -1);
        RecordTriggerEnd(pair.slotA, pair.slotB);
    }
    handedBack.clear();
}

void PhysicsWorld::Impl::DropFarPairs(std::uint32_t index) {
    if (colliders[index].farPairCount == 0) return;
    const auto ends = [&](const FarPair& pair) {
        if (pair.slotA != index && pair.slotB != index) return false;
        CountFarPair(pair, -1);
        RecordTriggerEnd(pair.slotA, pair.slotB);
        return true;
    };
    std::erase_if(farPairs, ends);
    std::erase_if(handedBack, ends);
}

bool PhysicsWorld::Impl::StillTouching(const FarPair& pair) const {
    const ColliderSlot& a = colliders[pair.slotA];
    const ColliderSlot& b = colliders[pair.slotB];
    // A layer that no longer meets the other ends the pair, as Box2D's filter would.
    if ((interacts[static_cast<std::size_t>(a.layer)] & MaskOf(b.layer)) == 0) return false;
    // Box2D's test: a trigger is a solid fixture whose push is switched off.
    return physics_detail::Touch(b2Mul(PlaceOf(a.body), a.built.center), a.built.radius,
                                 b2Mul(PlaceOf(b.body), b.built.center), b.built.radius);
}

void PhysicsWorld::Impl::MeetFarBodies(std::uint32_t index, float largest) {
    const ColliderSlot& mine = colliders[index];
    const b2Vec2 centre = b2Mul(PlaceOf(mine.body), mine.built.center);
    const LayerMask meets = interacts[static_cast<std::size_t>(mine.layer)];
    const float box = mine.built.radius + largest;
    crowdGrid.Visit(centre - b2Vec2(box, box), centre + b2Vec2(box, box), [&](std::uint32_t i) {
        const physics_detail::CrowdPoint& point = crowdPoints[i];
        if (!point.far) return;  // Box2D's
        const b2Transform place(point.position, point.rotation);
        for (std::uint32_t c = bodies[crowdBodies[i]].firstCollider; c != kNone;
             c = colliders[c].nextOnBody) {
            const ColliderSlot& other = colliders[c];
            if (!other.fixture || (meets & MaskOf(other.layer)) == 0) continue;
            if (!physics_detail::Touch(centre, mine.built.radius, b2Mul(place, other.built.center),
                                       other.built.radius)) {
                continue;
            }
            const FarPair pair = PairOf(index, c);
            if (mine.farPairCount != 0 && std::find(farPairs.begin(), farPairs.end(), pair) != farPairs.end())
                continue;  // touching already
            farPairs.push_back(pair);
            CountFarPair(pair, +1);
            if (!suppressed) Record(pair.slotA, pair.slotB, ReportKind::TriggerBegin);
        }
    });
}

void PhysicsWorld::Impl::TrackFarPairs(float margin, float largest) {
    // The pairs kept: those that no longer touch end.
    for (std::size_t i = 0; i < farPairs.size();) {
        const FarPair pair = farPairs[i];
        if (StillTouching(pair)) {
            ++i;
            continue;
        }
        farPairs[i] = farPairs.back();
        farPairs.pop_back();
        CountFarPair(pair, -1);
        RecordTriggerEnd(pair.slotA, pair.slotB);
    }
    // New ones: the guests of triggers only meeting far bodies. Every far body stands beyond
    // the view grown by the margin: a circle deeper inside than its reach and the largest crowd
    // body's meets none.
    for (const std::uint32_t guest : triggerGuests) {
        const BodySlot& slot = bodies[guest];
        const b2Transform place = PlaceOf(guest);
        for (std::uint32_t c = slot.firstCollider; c != kNone; c = colliders[c].nextOnBody) {
            const ColliderSlot& collider = colliders[c];
            if (!collider.fixture || (interacts[static_cast<std::size_t>(collider.layer)] & crowdLayers) == 0)
                continue;
            const b2Vec2 at = b2Mul(place, collider.built.center);
            const b2Vec2 out = Outside(at, viewCentre, viewHalf);
            if (std::max(out.x, out.y) + collider.built.radius + largest + 0.01f < margin) continue;
            MeetFarBodies(c, largest);
        }
    }
}

}  // namespace rw
