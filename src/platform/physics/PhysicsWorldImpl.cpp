#include "platform/physics/PhysicsWorldImpl.hpp"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

using physics_detail::kNone;

bool IsFinite(float v) {
    return std::isfinite(v);
}

/// Puts `index` into a dense list or takes it out (the last member fills its place), keeping
/// each member's place where `placeOf(member)` says.
template <class List, class PlaceOf>
void SetMembership(List& list, std::uint32_t index, bool member, PlaceOf&& placeOf) {
    if (member == (placeOf(index) != physics_detail::kNone)) return;
    if (member) {
        placeOf(index) = static_cast<std::uint32_t>(list.size());
        list.push_back(index);
        return;
    }
    const std::uint32_t place = placeOf(index);
    list[place] = list.back();
    placeOf(list[place]) = place;
    list.pop_back();
    placeOf(index) = physics_detail::kNone;
}

float ClampCoordinate(float v) {
    return std::clamp(v, -PhysicsWorld::kMaxCoordinate, PhysicsWorld::kMaxCoordinate);
}

/// The turn about z of a rotation, in radians (0 when it is not a number).
float ZAngle(const Quat& rotation) {
    const Vec3 right = rotation * Vec3(1, 0, 0);
    const float angle = std::atan2(right.y, right.x);
    return IsFinite(angle) ? angle : 0.0f;
}

struct Pose {
    b2Vec2 position{0, 0};
    float angle = 0;
    bool valid = false;
};

Pose PoseOf(const Transform& transform) {
    const Vec3 p = transform.Position();
    if (!IsFinite(p.x) || !IsFinite(p.y)) return {};
    return {b2Vec2(ClampCoordinate(p.x), ClampCoordinate(p.y)), ZAngle(transform.Rotation()), true};
}

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_staticBody;
}

bool NearlyEqual(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a) + std::fabs(b));
}

bool SameCircle(const physics_detail::Circle& a, const physics_detail::Circle& b) {
    return NearlyEqual(a.radius, b.radius) && NearlyEqual(a.center.x, b.center.x) &&
           NearlyEqual(a.center.y, b.center.y);
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner_) : owner(owner_) {
    interacts.fill(kAllLayers);
    // A mage's detection circle in a thick crowd holds a few hundred colliders.
    queryScratch.reserve(512);
    world.SetContactListener(this);
    world.SetContactFilter(this);
    // Triggers must notice bodies that stand still (a sleeping mage beside a pick-up), and the
    // game's crowds never rest anyway.
    world.SetAllowSleeping(false);
    // Discrete steps: continuous collision only keeps a fast body from passing through a static
    // or kinematic solid, and a top-down field has no walls; its fast shots are triggers. Left
    // on, it would weigh the moving mage and crowd against every kinematic or static collider.
    world.SetContinuousPhysics(false);
    // Nothing here applies forces (bodies are steered by velocity), so there are none to clear,
    // and clearing them would visit every body, resting pick-ups too, after every step.
    world.SetAutoClearForces(false);
    bodies.reserve(1024);
    liveBodies.reserve(1024);
    movingBodies.reserve(1024);
    watches.reserve(1024);
    colliders.reserve(1024);
    neighbours.reserve(1024);
    liveColliders.reserve(1024);
    reports.reserve(1024);
}

PhysicsWorld::Impl::~Impl() {
    // Components still registered (a physics world dropped before its objects) simply leave.
    for (std::uint32_t index : liveColliders) {
        colliders[index].collider->_physics = nullptr;
        colliders[index].collider->_slot = Collider::kNoSlot;
    }
    for (std::uint32_t index : liveBodies) {
        if (Rigidbody* rb = bodies[index].rigidbody) {
            rb->_physics = nullptr;
            rb->_slot = Rigidbody::kNoSlot;
            rb->_farIndex = Rigidbody::kNoSlot;
        }
    }
    for (const physics_detail::Watch& watch : watches) {
        if (watch.transform) watch.transform->Unwatch();
    }
    world.SetContactListener(nullptr);
}

Rigidbody* PhysicsWorld::Impl::NearestBody(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->Object().Components()) {
            auto* rb = dynamic_cast<Rigidbody*>(component.get());
            if (rb && !rb->_dying) return rb;
        }
    }
    return nullptr;
}

// ---- Bodies ---------------------------------------------------------------------------------

std::uint32_t PhysicsWorld::Impl::CreateBody(Rigidbody* rb, Transform& transform) {
    const Pose pose = PoseOf(transform);
    std::uint32_t index;
    if (!freeBodies.empty()) {
        index = freeBodies.back();
        freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(bodies.size());
        bodies.emplace_back();
        bodyMarks.emplace_back();
        // The free list never holds more than every slot: it grows with them, not when more
        // bodies than ever are gone at once in some later step.
        freeBodies.reserve(bodies.capacity());
    }
    BodySlot& slot = bodies[index];
    slot = BodySlot{};
    bodyMarks[index] = 0;
    slot.type = rb ? ToBox2D(rb->_type) : b2_staticBody;
    slot.rigidbody = rb;
    slot.transform = &transform;
    slot.syncedVersion = transform.PoseVersion();
    slot.lastPosition = pose.position;
    slot.lastAngle = pose.angle;
    slot.denseIndex = static_cast<std::uint32_t>(liveBodies.size());
    liveBodies.push_back(index);
    WatchBody(index);
    const bool moves = slot.type != b2_staticBody;
    if (moves) EnsureBox2DBody(index);
    SetWritesBack(index, moves);
    UpdateCrowdMembership(index);
    return index;
}

b2Body& PhysicsWorld::Impl::EnsureBox2DBody(std::uint32_t index) {
    BodySlot& slot = bodies[index];
    if (slot.body) return *slot.body;
    const Rigidbody* rb = slot.rigidbody;
    b2BodyDef def;
    def.type = slot.type;
    def.position = slot.lastPosition;
    def.angle = slot.lastAngle;
    def.fixedRotation = rb ? rb->_fixedRotation : true;
    def.allowSleep = false;
    if (rb && def.type != b2_staticBody) {
        def.linearVelocity = b2Vec2(rb->_velocity.x, rb->_velocity.y);
        if (!rb->_fixedRotation) def.angularVelocity = rb->_angularVelocity * kDegToRad;
        def.linearDamping = rb->_linearDamping;
    }
    slot.body = world.CreateBody(&def);
    ApplyMass(slot);
    return *slot.body;
}

b2Transform PhysicsWorld::Impl::PlaceOf(std::uint32_t index) const {
    if (const std::uint32_t mark = bodyMarks[index]; IsFarMark(mark)) {
        const physics_detail::CrowdPoint& point = crowdPoints[CrowdPlaceOf(mark)];
        return b2Transform(point.position, point.rotation);
    }
    const BodySlot& slot = bodies[index];
    return slot.body ? slot.body->GetTransform() : b2Transform(slot.lastPosition, b2Rot(slot.lastAngle));
}

void PhysicsWorld::Impl::SetWritesBack(std::uint32_t index, bool writesBack) {
    bodies[index].writesBack = writesBack;
    SetMembership(movingBodies, index, writesBack,
                  [&](std::uint32_t b) -> std::uint32_t& { return bodies[b].movingIndex; });
}

void PhysicsWorld::Impl::DestroyBody(std::uint32_t index) {
    // Fixtures first, each through Detach, so every collider learns it has left.
    while (bodies[index].firstCollider != kNone) Detach(colliders[bodies[index].firstCollider]);
    if (bodies[index].far) {
        // Its Box2D body goes as it is.
        bodies[index].far = false;
        bodyMarks[index] &= ~kFarMark;
        crowdPoints[bodies[index].crowdIndex].far = false;
        bodies[index].rigidbody->_farIndex = Rigidbody::kNoSlot;
        --farCount;
    }
    SetWritesBack(index, false);
    UpdateCrowdMembership(index);
    UnwatchBody(index);
    BodySlot& slot = bodies[index];
    if (slot.body) world.DestroyBody(slot.body);
    const std::uint32_t dense = slot.denseIndex;
    liveBodies[dense] = liveBodies.back();
    bodies[liveBodies[dense]].denseIndex = dense;
    liveBodies.pop_back();
    slot = BodySlot{};
    freeBodies.push_back(index);
}

void PhysicsWorld::Impl::ApplyMass(BodySlot& slot) {
    if (!slot.rigidbody || slot.type != b2_dynamicBody) return;
    const Rigidbody& rb = *slot.rigidbody;
    if (slot.crowdIndex != kNone) {
        physics_detail::CrowdPoint& point = crowdPoints[slot.crowdIndex];
        point.inverseMass = point.solid ? 1.0f / rb._mass : 0.0f;
    }
    b2MassData mass;
    mass.mass = rb._mass;
    mass.center.SetZero();  // the centre of mass stays at the object's position
    mass.I = 0;
    if (!rb._fixedRotation) {
        // Spread the mass over the solid circles by area; about the body origin, so Box2D's
        // parallel-axis step subtracts nothing and the inertia stays positive.
        float area = 0;
        for (std::uint32_t c = slot.firstCollider; c != kNone; c = colliders[c].nextOnBody) {
            if (!colliders[c].builtTrigger) area += colliders[c].built.radius * colliders[c].built.radius;
        }
        for (std::uint32_t c = slot.firstCollider; c != kNone && area > 0; c = colliders[c].nextOnBody) {
            const Circle& circle = colliders[c].built;
            if (colliders[c].builtTrigger) continue;
            const float share = rb._mass * circle.radius * circle.radius / area;
            mass.I += share * (0.5f * circle.radius * circle.radius + b2Dot(circle.center, circle.center));
        }
        if (!IsFinite(mass.I)) mass.I = 0;
    }
    slot.body->SetMassData(&mass);
}

void PhysicsWorld::Impl::SeekNewPairs(b2Body& body) {
    // Setting the pose it has re-synchronises its fixtures and flags the world for new pairs.
    body.SetTransform(body.GetPosition(), body.GetAngle());
}

void PhysicsWorld::Impl::AddRigidbody(Rigidbody& rb) {
    rb._physics = &owner;
    if (rb._slot == Rigidbody::kNoSlot) rb._slot = CreateBody(&rb, rb.GetTransform());
    ReattachSubtree(rb.Object(), &rb);
}

void PhysicsWorld::Impl::RemoveRigidbody(Rigidbody& rb) {
    if (rb._slot == Rigidbody::kNoSlot) return;
    if (bodies[rb._slot].far) {
        const b2Vec2& v = crowdPoints[bodies[rb._slot].crowdIndex].velocity;
        rb._velocity = Vec2(v.x, v.y);
    } else if (const b2Body* body = bodies[rb._slot].body) {
        rb._velocity = Vec2(body->GetLinearVelocity().x, body->GetLinearVelocity().y);
        if (!rb._fixedRotation) rb._angularVelocity = body->GetAngularVelocity() * kRadToDeg;
    }
    const std::uint32_t index = rb._slot;
    rb._slot = Rigidbody::kNoSlot;
    DestroyBody(index);  // its colliders stay registered and wait for the body to come back
}

void PhysicsWorld::Impl::ReattachSubtree(GameObject& root, const Rigidbody* self) {
    for (std::size_t i = 0; i < root.Components().size(); ++i) {
        auto* collider = dynamic_cast<Collider*>(root.Components()[i].get());
        if (collider && collider->_physics == &owner && collider->_slot != Collider::kNoSlot) {
            Refresh(collider->_slot);
        }
    }
    for (Transform* child : root.GetTransform().Children()) {
        GameObject& object = child->Object();
        if (!object.ActiveInHierarchy()) continue;  // colliders there are not registered
        // Below a body of its own nothing changes for the colliders.
        Rigidbody* own = object.GetComponent<Rigidbody>();
        if (own && own != self && !own->_dying) continue;
        ReattachSubtree(object, self);
    }
}

// ---- Colliders ------------------------------------------------------------------------------

void PhysicsWorld::Impl::RegisterCollider(Collider& collider) {
    if (collider._slot != Collider::kNoSlot) return;
    std::uint32_t index;
    if (!freeColliders.empty()) {
        index = freeColliders.back();
        freeColliders.pop_back();
    } else {
        index = static_cast<std::uint32_t>(colliders.size());
        colliders.emplace_back();
        freeColliders.reserve(colliders.capacity());  // as the bodies' free list
        neighbours.resize(colliders.size());          // here, where a new slot is made anyway
    }
    ColliderSlot& slot = colliders[index];
    const std::uint32_t incarnation = slot.incarnation;
    slot = ColliderSlot{};
    slot.incarnation = incarnation;
    slot.collider = &collider;
    slot.object = &collider.Object();
    slot.creationIndex = collider.CreationIndex();
    slot.layer = slot.object->Layer();
    slot.denseIndex = static_cast<std::uint32_t>(liveColliders.size());
    liveColliders.push_back(index);
    collider._physics = &owner;
    collider._slot = index;
    UpdatePolling(index);
    Refresh(index);
}

void PhysicsWorld::Impl::UnregisterCollider(Collider& collider) {
    if (collider._slot == Collider::kNoSlot) return;
    const std::uint32_t index = collider._slot;
    Detach(colliders[index]);
    ColliderSlot& slot = colliders[index];
    const std::uint32_t dense = slot.denseIndex;
    liveColliders[dense] = liveColliders.back();
    colliders[liveColliders[dense]].denseIndex = dense;
    liveColliders.pop_back();
    slot.collider = nullptr;
    UpdatePolling(index);
    slot.object = nullptr;
    slot.denseIndex = kNone;
    freeColliders.push_back(index);
    collider._slot = Collider::kNoSlot;
    collider._physics = nullptr;
}

void PhysicsWorld::Impl::ColliderChanged(Collider& collider) {
    if (collider._slot != Collider::kNoSlot) Refresh(collider._slot);
}

namespace {

/// The collider's circle in the frame of the body that follows `frame` (the body's object, `own`
/// or an ancestor of it). Built from the local values below the body, so a moving body gives
/// the same circle every time. False when the collider is inert: no positive finite radius or
/// centre.
bool ComputeCircle(float shapeRadius, const Vec2& offset, const Transform& own, const Transform& frame,
                   physics_detail::Circle& out) {
    const Vec3 scale = own.LossyScale();
    const float radius = shapeRadius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (!(radius > 0) || !IsFinite(radius)) return false;
    Vec3 point(offset, 0);
    for (const Transform* t = &own; t && t != &frame; t = t->Parent()) {
        point = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * point);
    }
    const Vec3 frameScale = frame.LossyScale();  // the body's frame is rigid; its object's scale is not
    const b2Vec2 center(point.x * frameScale.x, point.y * frameScale.y);
    if (!center.IsValid()) return false;
    out.center.Set(ClampCoordinate(center.x), ClampCoordinate(center.y));
    out.radius = std::min(radius, PhysicsWorld::kMaxCoordinate);
    return true;
}

}  // namespace

void PhysicsWorld::Impl::Refresh(std::uint32_t index) {
    ColliderSlot& slot = colliders[index];
    Collider& collider = *slot.collider;
    Transform& own = slot.object->GetTransform();
    slot.seenVersion = own.PlaceVersion();
    if (slot.layer != slot.object->Layer()) SetLayer(slot, slot.object->Layer());

    // Where the collider belongs: its body's, its own static body, or nowhere yet.
    Rigidbody* rb = NearestBody(*slot.object);
    const bool ownStatic = rb == nullptr;
    std::uint32_t wantBody = kNone;
    if (rb && rb->_physics == &owner && rb->_slot != Rigidbody::kNoSlot) wantBody = rb->_slot;

    // Its circle in that body's frame.
    Circle circle;
    const Transform& frame = rb ? rb->GetTransform() : own;
    const bool valid = ComputeCircle(collider.ShapeRadius(), collider._offset, own, frame, circle);
    const bool wanted = valid && (ownStatic || wantBody != kNone);

    // Same place and kind: reshape in place, so touching pairs go on touching.
    const bool samePlace = ownStatic ? slot.ownsBody : (!slot.ownsBody && slot.body == wantBody);
    if (slot.attached && wanted && samePlace && slot.builtTrigger == collider._trigger) {
        if (!SameCircle(slot.built, circle)) UpdateShape(slot, circle);
        return;
    }

    // Otherwise leave (ending touching pairs) and come in anew.
    Detach(slot);
    if (!wanted) return;
    const std::uint32_t body = ownStatic ? CreateBody(nullptr, own) : wantBody;
    colliders[index].ownsBody = ownStatic;
    CreateFixture(index, body, circle);
}

void PhysicsWorld::Impl::CreateFixture(std::uint32_t index, std::uint32_t bodyIndex, const Circle& circle) {
    ColliderSlot& slot = colliders[index];
    BodySlot& body = bodies[bodyIndex];
    // A static trigger stays out of Box2D, and so does a moving one while it can meet nothing
    // else: the bridge keeps their pairs (TriggerPairs.cpp).
    const b2BodyType type = body.type;
    const bool bridged =
        slot.collider->_trigger &&
        (type == b2_staticBody || (type == b2_dynamicBody && MeetsOnlyStaticTriggers(slot.layer)));
    if (bridged) {
        slot.fixture = nullptr;
    } else {
        EnsureBox2DBody(bodyIndex);
        slot.fixture = NewFixture(index, body, circle);
    }
    slot.attached = true;
    slot.body = bodyIndex;
    slot.built = circle;
    slot.builtTrigger = slot.collider->_trigger;
    ++slot.incarnation;
    slot.prevOnBody = kNone;
    slot.nextOnBody = body.firstCollider;
    if (body.firstCollider != kNone) colliders[body.firstCollider].prevOnBody = index;
    body.firstCollider = index;
    ApplyMass(body);
    UpdateCrowdShape(bodyIndex);
    TakeRole(index);
    CountPairable(colliders[index], +1);
    UpdatePolling(index);
}

b2Fixture* PhysicsWorld::Impl::NewFixture(std::uint32_t index, BodySlot& body, const Circle& circle) {
    const ColliderSlot& slot = colliders[index];
    b2CircleShape shape;
    shape.m_p = circle.center;
    shape.m_radius = circle.radius;
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 0;   // the Rigidbody sets the mass
    def.friction = 0;  // top-down: crowds slide past each other
    // A trigger is no Box2D sensor: sensors are tested with Box2D's general overlap test every
    // step, which costs several times the circle test solid pairs get, and a zone round the mage
    // holds hundreds of pairs in a crowd. Its pairs are solid ones that PreSolve switches off, step by step.
    def.isSensor = false;
    def.filter.categoryBits =
        slot.collider->_trigger ? physics_detail::kTriggerCategory : physics_detail::kSolidCategory;
    def.userData.pointer = index + 1;
    return body.body->CreateFixture(&def);
}

void PhysicsWorld::Impl::Refilter(ColliderSlot& slot) {
    if (!slot.fixture) return;
    // Ends pairs that no longer interact in the next step, and finds new ones in the same step.
    slot.fixture->Refilter();
    SeekNewPairs(*bodies[slot.body].body);
}

void PhysicsWorld::Impl::UpdateShape(ColliderSlot& slot, const Circle& circle) {
    slot.built = circle;
    if (!slot.fixture) {
        StaticTriggerChanged(slot);
        UpdateCrowdShape(slot.body);
        return;
    }
    auto* shape = static_cast<b2CircleShape*>(slot.fixture->GetShape());
    shape->m_p = circle.center;
    shape->m_radius = circle.radius;
    BodySlot& body = bodies[slot.body];
    SeekNewPairs(*body.body);  // also moves the fixture's broad-phase box to the new shape
    ApplyMass(body);
    UpdateCrowdShape(slot.body);
}

void PhysicsWorld::Impl::Detach(ColliderSlot& slot) {
    if (!slot.attached) return;
    const std::uint32_t index = static_cast<std::uint32_t>(&slot - colliders.data());
    CountPairable(slot, -1);
    DropRole(index);  // its tracked pairs end here, as Box2D ends its own below
    DropFarPairs(index);
    const std::uint32_t bodyIndex = slot.body;
    BodySlot& body = bodies[bodyIndex];
    if (slot.prevOnBody != kNone) {
        colliders[slot.prevOnBody].nextOnBody = slot.nextOnBody;
    } else {
        body.firstCollider = slot.nextOnBody;
    }
    if (slot.nextOnBody != kNone) colliders[slot.nextOnBody].prevOnBody = slot.prevOnBody;
    slot.prevOnBody = slot.nextOnBody = kNone;

    // Box2D reports the end of every touching pair from here (the slot still names the body).
    b2Fixture* fixture = slot.fixture;
    slot.fixture = nullptr;
    slot.attached = false;
    if (slot.ownsBody) {
        DestroyBody(bodyIndex);
    } else {
        if (fixture) {
            body.body->DestroyFixture(fixture);
            ApplyMass(body);
        }
        UpdateCrowdShape(bodyIndex);
    }
    ColliderSlot& after = colliders[index];
    after.body = kNone;
    after.ownsBody = false;
    UpdatePolling(index);
}

void PhysicsWorld::Impl::UpdatePolling(std::uint32_t index) {
    ColliderSlot& slot = colliders[index];
    const bool onItsBody = slot.attached && !slot.ownsBody && bodies[slot.body].rigidbody &&
                           bodies[slot.body].transform == &slot.object->GetTransform();
    SetMembership(polledColliders, index, slot.collider && !onItsBody,
                  [&](std::uint32_t c) -> std::uint32_t& { return colliders[c].pollIndex; });
}

// ---- Pose sync ------------------------------------------------------------------------------

void PhysicsWorld::Impl::RefreshLayers() {
    if (seenLayerChanges == GameObject::LayerChanges()) return;
    seenLayerChanges = GameObject::LayerChanges();
    for (std::size_t i = 0; i < liveColliders.size(); ++i) {
        ColliderSlot& slot = colliders[liveColliders[i]];
        if (slot.object->Layer() == slot.layer) continue;
        SetLayer(slot, slot.object->Layer());
    }
}

void PhysicsWorld::Impl::SyncIn() {
    // Colliders: a moved object may have a new parent, scale or offset relative to its body,
    // and any object may have changed its layer. One carried by its body's move has none.
    RefreshLayers();
    for (std::size_t i = 0; i < polledColliders.size();) {
        const std::uint32_t index = polledColliders[i];
        if (colliders[index].object->GetTransform().PlaceVersion() != colliders[index].seenVersion) {
            Refresh(index);
        }
        // A collider that came to sit on its body's object has left the list: its place holds
        // the next one to look at.
        if (i < polledColliders.size() && polledColliders[i] == index) ++i;
    }
    // Bodies whose object was moved by anything but physics are moved there, in the order of
    // liveBodies, as if each had been looked at.
    movedBodies.clear();
    for (const std::uint32_t watch : movedWatches) {
        for (std::uint32_t b = watches[watch].firstBody; b != kNone; b = bodies[b].nextOnWatch) {
            movedBodies.push_back(b);
        }
    }
    movedWatches.clear();
    ++syncRound;
    std::sort(movedBodies.begin(), movedBodies.end(),
              [&](std::uint32_t a, std::uint32_t b) { return bodies[a].denseIndex < bodies[b].denseIndex; });
    movedBodies.erase(std::unique(movedBodies.begin(), movedBodies.end()), movedBodies.end());
    for (const std::uint32_t index : movedBodies) {
        // Gone meanwhile (a collider looked at here left its own body), or new and synced.
        if (!bodies[index].transform) continue;
        const std::uint64_t version = bodies[index].transform->PoseVersion();
        if (version == bodies[index].syncedVersion) continue;
        bodies[index].syncedVersion = version;
        RefreshCollidersOnItsObject(index);
        BodySlot& slot = bodies[index];
        const Pose pose = PoseOf(*slot.transform);
        if (!pose.valid) continue;  // a pose that is not a number leaves the body where it was
        if (slot.far) {
            // Box2D takes it when the body comes back.
            physics_detail::CrowdPoint& point = crowdPoints[slot.crowdIndex];
            point.position = pose.position;
            point.rotation = b2Rot(pose.angle);
            crowdRests[slot.crowdIndex].written = pose.position;
        } else if (slot.body) {
            slot.body->SetTransform(pose.position, pose.angle);
            if (slot.crowdIndex != kNone) crowdPoints[slot.crowdIndex].position = pose.position;
        }
        slot.lastPosition = pose.position;
        slot.lastAngle = pose.angle;
        if (!slot.writesBack) {
            for (std::uint32_t c = slot.firstCollider; c != kNone; c = colliders[c].nextOnBody) {
                StaticTriggerChanged(colliders[c]);
            }
        }
    }
}

void PhysicsWorld::Impl::RefreshCollidersOnItsObject(std::uint32_t index) {
    // The sync's first pass leaves these to the body's look (UpdatePolling).
    if (!bodies[index].rigidbody) return;
    const std::uint64_t place = bodies[index].transform->PlaceVersion();
    for (std::uint32_t c = bodies[index].firstCollider; c != kNone;) {
        const std::uint32_t next = colliders[c].nextOnBody;  // a refresh may move it on the list
        if (colliders[c].pollIndex == kNone && colliders[c].seenVersion != place) Refresh(c);
        c = next;
    }
}

void PhysicsWorld::Impl::PoseChanged(std::uint32_t watch) {
    physics_detail::Watch& entry = watches[watch];
    if (entry.movedFor == syncRound) return;
    entry.movedFor = syncRound;
    movedWatches.push_back(watch);
}

void PhysicsWorld::Impl::WatchBody(std::uint32_t index) {
    BodySlot& slot = bodies[index];
    Transform& transform = *slot.transform;
    std::uint32_t watch;
    if (transform.Watcher() == this) {
        watch = transform.WatchTag();
    } else if (!freeWatches.empty()) {
        watch = freeWatches.back();
        freeWatches.pop_back();
    } else {
        watch = static_cast<std::uint32_t>(watches.size());
        watches.emplace_back();
    }
    physics_detail::Watch& entry = watches[watch];
    if (!entry.transform) {
        entry = physics_detail::Watch{};
        entry.transform = &transform;
        transform.Watch(*this, watch);
    }
    slot.watch = watch;
    slot.nextOnWatch = entry.firstBody;
    entry.firstBody = index;
}

void PhysicsWorld::Impl::UnwatchBody(std::uint32_t index) {
    BodySlot& slot = bodies[index];
    if (slot.watch == kNone) return;
    physics_detail::Watch& entry = watches[slot.watch];
    std::uint32_t* link = &entry.firstBody;
    while (*link != index) link = &bodies[*link].nextOnWatch;
    *link = slot.nextOnWatch;
    if (entry.firstBody == kNone) {
        entry.transform->Unwatch();
        entry.transform = nullptr;
        freeWatches.push_back(slot.watch);
    }
    slot.watch = slot.nextOnWatch = kNone;
}

void PhysicsWorld::Impl::WriteBack() {
    // A crowd's bodies and objects lie all over memory: each is fetched a few bodies ahead, so
    // the loads overlap instead of waiting one after the other.
    // The children of a moved object are left alone here (they learn of the move when read), so
    // only the body and its transform are fetched ahead. Nothing reads a pose between two of
    // these writes, nor a far body's before this one, so their order is free: the far crowd's
    // objects were written by the crowd's step, as it moved them (StepCrowd).
    constexpr std::size_t kAhead = 8;
    const std::size_t count = movingBodies.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count && !IsFarMark(bodyMarks[movingBodies[i + kAhead]])) {
            const BodySlot& next = bodies[movingBodies[i + kAhead]];
            __builtin_prefetch(next.body);
            __builtin_prefetch(next.transform);
        }
        if (IsFarMark(bodyMarks[movingBodies[i]])) continue;
        BodySlot& slot = bodies[movingBodies[i]];
        const b2Vec2 position = slot.body->GetPosition();
        const float angle = slot.body->GetAngle();
        // The body knows whether it turns (SetFixedRotation keeps both the same).
        const bool turned = !slot.body->IsFixedRotation() && angle != slot.lastAngle;
        if (position == slot.lastPosition && !turned) continue;
        slot.lastPosition = position;
        slot.lastAngle = angle;
        if (slot.crowdIndex != kNone) crowdPoints[slot.crowdIndex].position = position;
        if (turned) {
            const Quat rotation = RotationZ(angle * kRadToDeg);
            slot.transform->SetPoseFromPhysics(Vec2(position.x, position.y), &rotation);
        } else {
            slot.transform->SetPoseFromPhysics(Vec2(position.x, position.y), nullptr);
        }
    }
}

}  // namespace rw
