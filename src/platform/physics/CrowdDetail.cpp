// The far crowd of PhysicsWorld (PhysicsWorld.hpp has the contract). A crowd body far from the
// view is a disabled Box2D body: Box2D keeps its fixtures but no broad-phase proxy and no
// contact, and walks past it in its islands. The bridge holds its pose and velocity in its slot,
// moves it each step and keeps it apart from its neighbours with one pass over a uniform grid.
//
// Box2D's solver costs most of a frame in a chasing crowd, and nearly all of a large crowd
// stands where nobody sees it: there, only where it goes matters, not how it shoves.
#include "platform/physics/PhysicsWorldImpl.hpp"

#include <algorithm>
#include <cmath>

namespace rw {

using physics_detail::CrowdHold;
using physics_detail::CrowdPoint;
using physics_detail::CrowdRest;
using physics_detail::kNone;
using physics_detail::Outside;
using physics_detail::SpacedPoint;

namespace {

/// Box2D's largest move of a body in one step.
constexpr float kMaxTranslation = b2_maxTranslation;

/// What the queries add to the reach of far circles from their cells.
constexpr float kFarSlack = 0.01f;

}  // namespace

void PhysicsWorld::Impl::UpdateCrowdShape(std::uint32_t index) {
    const BodySlot& slot = bodies[index];
    if (slot.crowdIndex == kNone) return;
    physics_detail::CrowdPoint& point = crowdPoints[slot.crowdIndex];
    physics_detail::CrowdRest& rest = crowdRests[slot.crowdIndex];
    point.radius = 0;
    point.solid = false;
    rest.collider = kNone;
    for (std::uint32_t c = slot.firstCollider; c != kNone; c = colliders[c].nextOnBody) {
        const ColliderSlot& collider = colliders[c];
        const Circle& circle = collider.built;
        point.radius = std::max(point.radius, circle.center.Length() + circle.radius);
        point.solid = point.solid || !collider.builtTrigger;
        crowdLayers |= MaskOf(collider.layer);
        // Only a body with one collider keeps it here.
        rest.collider = c == slot.firstCollider && collider.nextOnBody == kNone ? c : kNone;
        rest.incarnation = collider.incarnation;
        rest.colliderCenter = circle.center;
        rest.colliderRadius = circle.radius;
    }
    point.inverseMass = point.solid ? 1.0f / slot.rigidbody->_mass : 0.0f;
}

void PhysicsWorld::Impl::UpdateCrowdMembership(std::uint32_t index) {
    BodySlot& slot = bodies[index];
    const Rigidbody* rb = slot.rigidbody;
    const bool member =
        rb && rb->_crowd && rb->_fixedRotation && slot.type == b2_dynamicBody && slot.body && slot.writesBack;
    if (member == (slot.crowdIndex != kNone)) return;
    if (member) {
        slot.crowdIndex = static_cast<std::uint32_t>(crowdBodies.size());
        crowdBodies.push_back(index);
        physics_detail::CrowdPoint& point = crowdPoints.emplace_back();
        point.position = slot.lastPosition;  // kept so while it is in Box2D (SyncIn, WriteBack)
        point.damping = rb->_linearDamping;
        crowdHolds.emplace_back();
        crowdRests.emplace_back().transform = slot.transform;
        bodyMarks[index] = slot.crowdIndex + 1;
        UpdateCrowdShape(index);
        return;
    }
    if (slot.far) ComeBack(index);
    const std::uint32_t place = slot.crowdIndex;
    crowdBodies[place] = crowdBodies.back();
    crowdPoints[place] = crowdPoints.back();
    crowdHolds[place] = crowdHolds.back();
    crowdRests[place] = crowdRests.back();
    BodySlot& moved = bodies[crowdBodies[place]];
    moved.crowdIndex = place;
    bodyMarks[crowdBodies[place]] = (place + 1) | (bodyMarks[crowdBodies[place]] & kFarMark);
    if (moved.far) moved.rigidbody->_farIndex = place;
    crowdBodies.pop_back();
    crowdPoints.pop_back();
    crowdHolds.pop_back();
    crowdRests.pop_back();
    slot.crowdIndex = kNone;
    bodyMarks[index] = 0;
}

void PhysicsWorld::Impl::GoFar(std::uint32_t index) {
    BodySlot& slot = bodies[index];
    b2Body& body = *slot.body;
    physics_detail::CrowdPoint& point = crowdPoints[slot.crowdIndex];
    point.position = body.GetPosition();
    point.velocity = body.GetLinearVelocity();
    point.rotation = b2Rot(slot.lastAngle);                   // fixed while it is far
    crowdRests[slot.crowdIndex].written = slot.lastPosition;  // where its object stands
    point.far = true;
    slot.far = true;
    bodyMarks[index] |= kFarMark;
    slot.rigidbody->_farIndex = slot.crowdIndex;
    ++farCount;
    ++handOvers;
    // Its contacts go with its proxies. Solid ones report no end, and the bridge keeps the
    // touching trigger pairs until they part: Box2D's ends of them are no reports.
    KeepFarPairs(body);
    goingFar = true;
    body.SetEnabled(false);
    goingFar = false;
}

void PhysicsWorld::Impl::ComeBack(std::uint32_t index) {
    BodySlot& slot = bodies[index];
    b2Body& body = *slot.body;
    physics_detail::CrowdPoint& point = crowdPoints[slot.crowdIndex];
    point.far = false;
    slot.far = false;
    bodyMarks[index] &= ~kFarMark;
    slot.rigidbody->_farIndex = Rigidbody::kNoSlot;
    --farCount;
    ++handOvers;
    // Its pairs begin in the step it comes back in: the next one, when it comes back between.
    slot.cameBackStep = steppingCrowd ? crowdStep : crowdStep + 1;
    lastCameBack = slot.cameBackStep;
    HandBackFarPairs(index);
    body.SetTransform(point.position, slot.lastAngle);
    body.SetLinearVelocity(point.velocity);
    body.SetEnabled(true);  // its pairs are found at the start of the next Box2D step
    slot.lastPosition = point.position;
}

bool PhysicsWorld::Impl::CrowdPairCameBack(std::uint32_t a, std::uint32_t b) const {
    const std::uint32_t bodyA = colliders[a].body, bodyB = colliders[b].body;
    if (bodyA == kNone || bodyB == kNone) return false;
    const BodySlot& sa = bodies[bodyA];
    const BodySlot& sb = bodies[bodyB];
    return sa.crowdIndex != kNone && sb.crowdIndex != kNone &&
           (sa.cameBackStep == crowdStep || sb.cameBackStep == crowdStep);
}

void PhysicsWorld::Impl::StepCrowd(float dt) {
    ++crowdStep;
    steppingCrowd = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{steppingCrowd};
    farCircles.clear();
    farGrid.Build(0, 1, [](std::size_t) { return b2Vec2(0, 0); });
    farReach = 0;
    triggerGuests.clear();
    if (crowdBodies.empty()) return;
    const bool detail = crowdDetail.enabled && hasView;
    if (!detail) {
        // Switched off or no view: everything back in Box2D, once.
        if (farCount == 0) return;
        for (const std::uint32_t index : crowdBodies) {
            if (bodies[index].far) ComeBack(index);
        }
        return;
    }
    const float margin = crowdDetail.margin;
    const float hysteresis = crowdDetail.hysteresis;
    const float reach = crowdDetail.guestReach;

    // The crowd where the step begins (a body in Box2D stands where it was last synced or
    // written back), in a grid: each guest holds those round it in full.
    const std::size_t count = crowdPoints.size();
    float largest = 0;
    for (std::size_t i = 0; i < count; ++i) largest = std::max(largest, crowdPoints[i].radius);
    crowdGrid.Build(count, 2 * largest, [&](std::size_t i) { return crowdPoints[i].position; });
    for (const std::uint32_t guest : movingBodies) {
        // Crowd bodies, nearly all of the list, are skipped without fetching their slots.
        if (bodyMarks[guest] != 0) continue;
        const BodySlot& slot = bodies[guest];
        if (slot.firstCollider == kNone) continue;
        // Only what could meet the crowd in Box2D: the circle that keeps the pick-ups round the
        // mage holds no enemy.
        float radius = -1;
        bool triggersOnly = true;
        for (std::uint32_t c = slot.firstCollider; c != kNone; c = colliders[c].nextOnBody) {
            const ColliderSlot& collider = colliders[c];
            if (!collider.fixture || (interacts[static_cast<std::size_t>(collider.layer)] & crowdLayers) == 0)
                continue;
            radius = std::max(radius, collider.built.center.Length() + collider.built.radius);
            triggersOnly = triggersOnly && collider.builtTrigger;
        }
        if (radius < 0) continue;
        if (triggersOnly) {
            // It pushes nobody: the bridge finds its pairs with far bodies (FarPairs.cpp).
            triggerGuests.push_back(guest);
            continue;
        }
        const b2Vec2 at = slot.lastPosition;
        const float hold = radius + reach + hysteresis + largest;
        // Round the mage, where most guests are, everything it could hold is inside the view
        // grown by the margin, and simulated in full anyway.
        const b2Vec2 out = Outside(at, viewCentre, viewHalf - b2Vec2(hold, hold));
        if (std::max(out.x, out.y) <= margin) continue;
        crowdGrid.Visit(at - b2Vec2(hold, hold), at + b2Vec2(hold, hold), [&](std::uint32_t i) {
            const CrowdPoint& point = crowdPoints[i];
            const float keep = radius + point.radius + reach;
            const float distanceSquared = b2DistanceSquared(point.position, at);
            if (distanceSquared > (keep + hysteresis) * (keep + hysteresis)) return;
            CrowdHold& held = crowdHolds[i];
            if (held.guestStep != crowdStep) held.guestCalls = false;
            held.guestStep = crowdStep;
            held.guestCalls = held.guestCalls || distanceSquared <= keep * keep;
        });
    }

    // Hand-overs, in the order of crowdBodies.
    for (std::size_t i = 0; i < count; ++i) {
        const CrowdPoint& point = crowdPoints[i];
        const CrowdHold& hold = crowdHolds[i];
        const bool held = hold.guestStep == crowdStep;
        if (point.far) {
            const b2Vec2 out = Outside(point.position, viewCentre, viewHalf);
            if ((out.x <= margin && out.y <= margin) || (held && hold.guestCalls)) ComeBack(crowdBodies[i]);
            continue;
        }
        if (held) continue;
        const b2Vec2 out = Outside(point.position, viewCentre, viewHalf);
        if (std::max(out.x, out.y) <= margin + hysteresis) continue;
        GoFar(crowdBodies[i]);
    }
    if (farCount != 0 || !farPairs.empty()) TrackFarPairs(margin, largest);
    if (farCount == 0) return;

    // Spacing: every overlapping pair with a far solid side is pushed apart, each side by its
    // share of the inverse masses. A body in Box2D stands firm, the far side giving way all of
    // the overlap (what comes back overlaps no more than Box2D lets bodies overlap), and takes
    // its own share as velocity for this step, as Box2D's contact would give it, so the far crowd
    // still presses on the crowd in view. One pass, over the crowd sorted by the cells of the
    // grid made at the step's start: a body moves a fraction of a cell in a step, so its
    // neighbours are still in the cells round it. The crowd's own lists are read and written
    // in their order and the sorted copy is filled and read back by each place's rank: the
    // copy is small and was just written, the lists are neither.
    const float perSecond = 1.0f / dt;
    const auto& members = crowdGrid.members;
    crowdSorted.resize(count);
    crowdRank.resize(count);
    solidNearBefore.resize(count + 1);
    for (std::uint32_t k = 0; k < count; ++k) crowdRank[members[k]] = k;
    for (std::size_t i = 0; i < count; ++i) {
        CrowdPoint& point = crowdPoints[i];
        b2Vec2 position = point.position;
        if (point.far) {
            // The far crowd moves as Box2D would move a body nothing touches: damped, then
            // carried by its velocity, no farther than Box2D lets a body go in one step.
            if (point.damping > 0) point.velocity *= 1.0f / (1.0f + dt * point.damping);
            b2Vec2 move = dt * point.velocity;
            const float length = move.Length();
            if (length > kMaxTranslation) move *= kMaxTranslation / length;
            position += move;
        }
        crowdSorted[crowdRank[i]] = {position,          {0, 0},      point.radius,
                                     point.inverseMass, point.solid, point.far};
    }
    solidNearBefore[0] = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const SpacedPoint& point = crowdSorted[k];
        solidNearBefore[k + 1] = solidNearBefore[k] + (point.solid && !point.far ? 1 : 0);
    }
    const auto& cellStart = crowdGrid.start;
    for (std::uint32_t k = 0; k < count; ++k) {
        SpacedPoint& a = crowdSorted[k];
        if (!a.far || !a.solid) continue;  // a far trigger flies through
        const auto space = [&](SpacedPoint& b) {
            const b2Vec2 d = b.position - a.position;
            // Box2D leaves touching bodies overlapping by its slop, and so does the spacing:
            // neighbours stay touching, as they would in Box2D.
            const float reachAB = a.radius + b.radius - b2_linearSlop;
            const float distanceSquared = d.LengthSquared();
            if (reachAB <= 0 || distanceSquared >= reachAB * reachAB) return;
            const float distance = std::sqrt(distanceSquared);
            // Two bodies on one spot part along x, the same way every time.
            const b2Vec2 normal = distance > 1e-6f ? (1.0f / distance) * d : b2Vec2(1, 0);
            const float weights = a.inverseMass + b.inverseMass;
            const b2Vec2 push = (reachAB - distance) / weights * normal;
            if (b.far) {
                a.position -= a.inverseMass * push;
                b.position += b.inverseMass * push;
            } else {
                a.position -= weights * push;
                b.push += b.inverseMass * push;
            }
        };
        const float box = a.radius + largest;
        const int c0 = crowdGrid.Column(a.position.x - box), c1 = crowdGrid.Column(a.position.x + box);
        const int r0 = crowdGrid.Row(a.position.y - box), r1 = crowdGrid.Row(a.position.y + box);
        for (int r = r0; r <= r1; ++r) {
            const std::size_t row = static_cast<std::size_t>(r * crowdGrid.columns);
            const std::uint32_t first = cellStart[row + static_cast<std::size_t>(c0)];
            const std::uint32_t end = cellStart[row + static_cast<std::size_t>(c1) + 1];
            // Each far pair once, from its first side: before this body, only those in Box2D,
            // and most stretches of the far crowd hold none.
            const std::uint32_t before = std::min(end, k);
            if (first < before && solidNearBefore[before] != solidNearBefore[first]) {
                for (std::uint32_t l = first; l < before; ++l) {
                    SpacedPoint& b = crowdSorted[l];
                    if (!b.far && b.solid) space(b);
                }
            }
            for (std::uint32_t l = std::max(first, k + 1); l < end; ++l) {
                SpacedPoint& b = crowdSorted[l];
                if (b.solid) space(b);
            }
        }
    }

    // The far bodies take their spaced poses, their objects with them, and the circles the
    // queries see them by until the next step; those in Box2D their push. One pass in the
    // crowd's own order streams its lists once, where a write-back of its own would read them
    // again and circles made in grid order would gather them. Nothing reads a far object's pose
    // before the write-back after Box2D's step would have written it, and the order of the
    // writes is free (see WriteBack).
    constexpr std::size_t kAhead = 8;
    float drift = 0, reachOfFar = 0;  // squared, and without the drift
    farCircleFirst.resize(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        farCircleFirst[i] = static_cast<std::uint32_t>(farCircles.size());
        if (i + kAhead < count && crowdPoints[i + kAhead].far)
            __builtin_prefetch(crowdRests[i + kAhead].transform);
        const SpacedPoint& spaced = crowdSorted[crowdRank[i]];
        if (!spaced.far) {
            if (spaced.push.x != 0 || spaced.push.y != 0) {
                // Corrected as Box2D corrects an overlap: a share per step, never more than its limit.
                b2Vec2 push = b2_baumgarte * spaced.push;
                const float length = push.Length();
                if (length > b2_maxLinearCorrection) push *= b2_maxLinearCorrection / length;
                b2Body& body = *bodies[crowdBodies[i]].body;
                body.SetLinearVelocity(body.GetLinearVelocity() + perSecond * push);
            }
            continue;
        }
        CrowdPoint& point = crowdPoints[i];
        // Until here it stood where the step began: its place in the step's grid.
        drift = std::max(drift, b2DistanceSquared(spaced.position, point.position));
        point.position = spaced.position;
        reachOfFar = std::max(reachOfFar, point.radius);
        CrowdRest& rest = crowdRests[i];
        const b2Transform at(point.position, point.rotation);
        if (rest.collider != kNone) {
            physics_detail::FarCircle& far = farCircles.emplace_back();
            far.circle = {b2Mul(at, rest.colliderCenter), rest.colliderRadius};
            far.slot = rest.collider;
            far.incarnation = rest.incarnation;
        } else {
            for (std::uint32_t c = bodies[crowdBodies[i]].firstCollider; c != kNone;
                 c = colliders[c].nextOnBody) {
                const ColliderSlot& collider = colliders[c];
                physics_detail::FarCircle& far = farCircles.emplace_back();
                far.circle = {b2Mul(at, collider.built.center), collider.built.radius};
                far.slot = c;
                far.incarnation = collider.incarnation;
            }
        }
        // A far body turns no more: only its position moves.
        if (point.position == rest.written) continue;
        rest.written = point.position;
        rest.transform->SetPoseFromPhysics(Vec2(point.position.x, point.position.y), nullptr);
    }
    farCircleFirst[count] = static_cast<std::uint32_t>(farCircles.size());

    // The queries find the far circles by the cells of the step's grid, visited in its order.
    farGrid.Adopt(crowdGrid);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t place = members[k];
        const std::uint32_t cell = crowdGrid.cellOf[place];
        for (std::uint32_t c = farCircleFirst[place]; c < farCircleFirst[place + 1]; ++c)
            farGrid.Place(cell, c);
    }
    farGrid.Seal();
    // A little over, for the rounding of the circles' centres and of the cells.
    farReach = reachOfFar + std::sqrt(drift) + kFarSlack;
}

// ---- PhysicsWorld ---------------------------------------------------------------------------

namespace {

float NotNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

}  // namespace

void PhysicsWorld::SetCrowdDetail(const CrowdDetail& detail) {
    CrowdDetail& kept = _impl->crowdDetail;
    kept.enabled = detail.enabled;
    kept.margin = NotNegative(detail.margin);
    kept.hysteresis = NotNegative(detail.hysteresis);
    kept.guestReach = NotNegative(detail.guestReach);
}

const PhysicsWorld::CrowdDetail& PhysicsWorld::GetCrowdDetail() const {
    return _impl->crowdDetail;
}

void PhysicsWorld::SetView(const Vec2& centre, const Vec2& halfExtents) {
    Impl& impl = *_impl;
    impl.hasView = std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(halfExtents.x) &&
                   std::isfinite(halfExtents.y) && halfExtents.x >= 0 && halfExtents.y >= 0;
    if (!impl.hasView) return;
    impl.viewCentre.Set(centre.x, centre.y);
    impl.viewHalf.Set(halfExtents.x, halfExtents.y);
}

int PhysicsWorld::FarBodyCount() const {
    return static_cast<int>(_impl->farCount);
}

long long PhysicsWorld::HandOverCount() const {
    return _impl->handOvers;
}

}  // namespace rw
