// Pose sync both ways, attachment of colliders to bodies, and the lifecycle of Box2D objects.
#include "PhysicsScene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compares x and y only, so z needs its own check. A failure names the object and lets the test go
// on.
void ExpectAt(const GameObject& object, Vec2 expected, float tolerance = 1e-4f) {
    const Vec2 p = PhysicsScene::Position(object);
    EXPECT_NEAR(p.x, expected.x, tolerance) << object.Name();
    EXPECT_NEAR(p.y, expected.y, tolerance) << object.Name();
}

TEST(PoseSync, MovingBodiesWriteTheirPositionBackAndStaticOnesStay) {
    PhysicsScene s;
    // The three actors stand ten units apart, so no contact disturbs the distances they travel.
    GameObject& dynamic = s.Actor("dynamic", {0, 0}, 0.5f);
    dynamic.GetComponent<Rigidbody>()->SetVelocity({1, 2});
    GameObject& kinematic = s.Actor("kinematic", {0, 10}, 0.5f, false, BodyType::Kinematic);
    kinematic.GetComponent<Rigidbody>()->SetVelocity({-1, 0});
    GameObject& still = s.Actor("static", {0, -10}, 0.5f, false, BodyType::Static);
    // A static body does not take this velocity: it stays in place and reads back zero below.
    still.GetComponent<Rigidbody>()->SetVelocity({5, 5});
    dynamic.GetTransform().SetPosition({0, 0, 3});  // z is the object's own business
    s.Step(50);                                     // one second
    ExpectAt(dynamic, {1, 2});
    EXPECT_FLOAT_EQ(dynamic.GetTransform().Position().z, 3);
    ExpectAt(kinematic, {-1, 10});
    ExpectAt(still, {0, -10});
    EXPECT_EQ(still.GetComponent<Rigidbody>()->Velocity(), Vec2(0, 0));
    EXPECT_EQ(dynamic.GetComponent<Rigidbody>()->Velocity(), Vec2(1, 2));
}

TEST(PoseSync, TheWriteBackDoesNotCountAsAMoveButMovesChildren) {
    PhysicsScene s;
    GameObject& mage = s.Actor("mage", {0, 0}, 0.5f);
    mage.GetComponent<Rigidbody>()->SetVelocity({5, 0});
    GameObject& child = s.Object("child", {0, 1}, &mage.GetTransform());
    GameObject& grandchild = s.Object("grandchild", {0, 2}, &child.GetTransform());
    // Two counters are compared: PoseVersion of the mage must ignore the step's write-back while
    // that of the child must change, and PlaceVersion of both descendants must change only when
    // something other than physics moves the mage.
    const auto own = mage.GetTransform().PoseVersion();
    const auto below = child.GetTransform().PoseVersion();
    const auto place = child.GetTransform().PlaceVersion();
    const auto deeper = grandchild.GetTransform().PlaceVersion();
    s.Step();
    EXPECT_EQ(mage.GetTransform().PoseVersion(), own);
    EXPECT_NE(child.GetTransform().PoseVersion(), below);
    // One step of 0.02 s at speed 5 carries the mage, and the child with it, by 0.1.
    ExpectAt(child, {0.1f, 1});
    // Carried along, the children keep their place on the body; moved by others, they do not.
    EXPECT_EQ(child.GetTransform().PlaceVersion(), place);
    EXPECT_EQ(grandchild.GetTransform().PlaceVersion(), deeper);
    mage.GetTransform().SetPosition({0, 0, 0});
    EXPECT_NE(child.GetTransform().PlaceVersion(), place);
    EXPECT_NE(grandchild.GetTransform().PlaceVersion(), deeper);
}

TEST(PoseSync, EveryMoveByOtherMeansMovesTheBodyBeforeTheNextStep) {
    PhysicsScene s;
    GameObject& probe = s.Object("probe", {0, 0});
    // The probe is a small trigger without a Rigidbody at the origin; whether it hears anything
    // tells whether the body was moved there or away before the step.
    PhysicsScene::AddCircle(probe, 0.1f, true);
    s.AddLog(probe);
    GameObject& parent = s.Object("parent", {20, 0});
    GameObject& other = s.Object("other", {40, 0});
    GameObject& body = s.Actor("body", {10, 0}, 0.2f, false, BodyType::Dynamic, &parent.GetTransform());

    // Runs one step and tells whether the probe heard any report, a begin or an end alike.
    // Clearing the journal first keeps reports of earlier steps out, so the calls below must
    // alternate arriving and leaving to be true each time.
    auto touchesProbe = [&] {
        s.journal.clear();
        s.Step();
        const bool touching = !s.Heard("probe").empty();
        return touching;
    };
    // Its own move.
    body.GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(touchesProbe());
    // A parent's move (the body's local position is now (-20, 0)).
    parent.GetTransform().SetPosition({30, 0, 0});
    EXPECT_TRUE(touchesProbe());  // the end
    // The parent at 30 plus the local -20 puts the body at 10, off the probe.
    ExpectAt(body, {10, 0});
    // Back at 20 the parent carries the body to 0 again, so this time the report is a begin.
    parent.GetTransform().SetPosition({20, 0, 0});
    EXPECT_TRUE(touchesProbe());
    // Re-parenting without keeping the world pose.
    body.GetTransform().SetParent(&other.GetTransform(), false);
    // The local position (-20, 0) is kept under a parent at 40, so the body jumps from 0 to 20 and
    // the probe hears the end.
    EXPECT_TRUE(touchesProbe());
    ExpectAt(body, {20, 0});
    // Being shown after a move while hidden.
    body.SetActive(false);
    // Moved onto the probe while hidden: nothing may be heard until it is shown, and then the body
    // must start from this new place, not from where it was hidden.
    body.GetTransform().SetPosition({0, 0, 0});
    EXPECT_FALSE(touchesProbe());
    body.SetActive(true);
    EXPECT_TRUE(touchesProbe());
    // A rotation of the parent carries it round.
    other.GetTransform().SetPosition({0, 0, 0});
    // With the parent at the origin and turned by 90 degrees, the local (5, 0) becomes (0, 5) in
    // the world.
    body.GetTransform().SetLocalPosition({5, 0, 0});
    other.GetTransform().SetLocalEulerAngles({0, 0, 90});
    s.Step();
    ExpectAt(body, {0, 5});
    // ExpectAt reads only the transform; the query shows that the physics side has moved as well.
    EXPECT_THAT(s.physics.OverlapCircleAll({0, 5}, 0.01f), ElementsAre(body.GetComponent<Collider>()));
}

TEST(PoseSync, ChildCollidersFollowTheirBodysObjectAndPickUpChangesOfTheirOwnPoseAndScale) {
    PhysicsScene s;
    GameObject& mage = s.Actor("mage", {0, 0}, 0.5f);
    GameObject& magnet = s.Object("magnet", {1, 0}, &mage.GetTransform());
    CircleCollider& reach = PhysicsScene::AddCircle(magnet, 1, true);
    EXPECT_EQ(reach.AttachedRigidbody(), mage.GetComponent<Rigidbody>());
    // A point query that returns the first created match. The mage's own circle is older than the
    // magnet's, so points tested here must lie outside the mage's radius of 0.5 or they would find
    // that one instead.
    auto found = [&](Vec2 p) { return s.physics.OverlapCircle(p, 0, MaskOf(0)) == &reach; };
    // Centre 1 plus radius 1 reaches x = 2, between the two points.
    EXPECT_TRUE(found({1.9f, 0}));
    EXPECT_FALSE(found({2.1f, 0}));

    // The magnet ability widens its circle: seen at once.
    reach.SetRadius(1.2f);
    // The reach is now 1 + 1.2 = 2.2, and no step has run since the change.
    EXPECT_TRUE(found({2.1f, 0}));
    // The electric zone grows with its object's local scale.
    magnet.GetTransform().SetLocalScale({2, 2, 1});
    s.Step();
    // Scale 2 makes the radius 2.4, so the edge lies at 3.4.
    EXPECT_TRUE(found({3.3f, 0}));
    EXPECT_FALSE(found({3.5f, 0}));
    // Its own local move relative to the body.
    magnet.GetTransform().SetLocalPosition({0, 3, 0});
    s.Step();
    // The centre is now (0, 3) and the top edge at 5.4. The point (2, 0) is about 3.6 from the
    // centre, outside the radius of 2.4.
    EXPECT_TRUE(found({0, 5.3f}));
    EXPECT_FALSE(found({2, 0}));
    // The body's object moves: the child comes along without being rebuilt.
    mage.GetComponent<Rigidbody>()->SetVelocity({5, 0});
    // Ten steps at speed 5 move the mage by 1, and the magnet's centre to (1, 3).
    s.Step(10);
    EXPECT_TRUE(found({1, 5.3f}));
    EXPECT_FLOAT_EQ(reach.WorldCenter().x, 1);
    // Carried along, it still hears of its own moves on the moving body.
    magnet.GetTransform().SetLocalPosition({0, -3, 0});
    s.Step();
    // The mage went on by 0.1 during this step, so the centre is (1.1, -3) and the lowest point
    // -5.4. The old place above must be empty.
    EXPECT_TRUE(found({1.1f, -5.3f}));
    EXPECT_FALSE(found({1.1f, 5.3f}));
}

TEST(PoseSync, AColliderOnItsBodysOwnObjectGrowsAndMovesWithThatObjectForEveryKindOfBody) {
    for (const BodyType type : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static}) {
        for (const bool trigger : {false, true}) {
            // Each of the six combinations gets a fresh scene; the messages print the type's
            // number and the trigger flag to tell which one failed.
            PhysicsScene s;
            GameObject& gem = s.Actor("gem", {0, 0}, 0.5f, trigger, type);
            const Collider* circle = gem.GetComponent<Collider>();
            auto found = [&](Vec2 p) { return s.physics.OverlapCircle(p, 0, MaskOf(0)) == circle; };
            s.Step();
            ASSERT_TRUE(found({0.4f, 0})) << static_cast<int>(type) << trigger;
            gem.GetTransform().SetLocalScale({3, 3, 1});
            s.Step();
            // Scale 3 turns the radius 0.5 into 1.5, so 1.4 is inside only once the growth has
            // arrived; after the move to x = 10 the same point is 11.4.
            EXPECT_TRUE(found({1.4f, 0})) << static_cast<int>(type) << trigger;
            gem.GetTransform().SetPosition({10, 0, 0});
            s.Step();
            EXPECT_TRUE(found({11.4f, 0})) << static_cast<int>(type) << trigger;
            // The old place must be empty, so no circle may be left behind by the move.
            EXPECT_FALSE(found({0, 0})) << static_cast<int>(type) << trigger;
        }
    }
}

TEST(PoseSync, AChildColliderUnderATurnedAndScaledBodyIsWhereItsTransformSaysFarFromTheOriginToo) {
    // Near 5000 neighbouring floats are about 0.0005 apart, so the 1e-3 tolerance below leaves
    // room for only about two such steps of rounding.
    for (const Vec2 origin : {Vec2(0, 0), Vec2(5000, -3000)}) {
        PhysicsScene s;
        GameObject& body = s.Object("body", origin);
        PhysicsScene::AddBody(body);
        body.GetTransform().SetLocalEulerAngles({0, 0, 90});
        body.GetTransform().SetLocalScale({2, 2, 1});
        GameObject& arm = s.Object("arm", {0, 0}, &body.GetTransform());
        // Object() places by world position, so the arm's local pose is set afterwards. Scaled by
        // 2 and turned by 90 degrees, (1, 0) becomes (0, 2) from the body.
        arm.GetTransform().SetLocalPosition({1, 0, 0});
        arm.GetTransform().SetLocalEulerAngles({0, 0, 90});
        // The arm's own turn adds up to 180 degrees, so the offset 0.5, doubled, points to (-1,
        // 0). The radius doubles to 0.5, which the points at 0.49 and 0.51 below enclose.
        CircleCollider& tip = PhysicsScene::AddCircle(arm, 0.25f, true, {0.5f, 0});
        s.Step();
        const Vec2 center = tip.WorldCenter();  // origin + (0, 2) + (-1, 0)
        EXPECT_NEAR(center.x, origin.x - 1, 1e-3f);
        EXPECT_NEAR(center.y, origin.y + 2, 1e-3f);
        EXPECT_FLOAT_EQ(tip.WorldRadius(), 0.5f);
        EXPECT_EQ(s.physics.OverlapCircle(center + Vec2(0.49f, 0), 0), &tip);
        EXPECT_EQ(s.physics.OverlapCircle(center + Vec2(0, -0.51f), 0), nullptr);
    }
}

TEST(PoseSync, AColliderBelongsToTheNearestBodyAndIsStaticWithoutOne) {
    PhysicsScene s;
    GameObject& root = s.Object("root", {0, 0});
    GameObject& middle = s.Object("middle", {0, 0}, &root.GetTransform());
    GameObject& leaf = s.Object("leaf", {0, 0}, &middle.GetTransform());
    Collider& collider = PhysicsScene::AddCircle(leaf, 0.5f);
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(collider.IsInWorld());
    EXPECT_EQ(s.physics.BodyCount(), 1);  // its own static body

    // Adding a body above an existing collider takes effect at once, without a step.
    Rigidbody& outer = PhysicsScene::AddBody(root);
    EXPECT_EQ(collider.AttachedRigidbody(), &outer);
    EXPECT_EQ(s.physics.BodyCount(), 1);  // the static body is gone; the fixture is on root's
    // A nearer body takes the collider over from the outer one; root keeps its own body, hence
    // two.
    Rigidbody& inner = PhysicsScene::AddBody(middle);
    EXPECT_EQ(collider.AttachedRigidbody(), &inner);
    EXPECT_EQ(s.physics.BodyCount(), 2);

    // Disabling the nearest body does not hand the collider to the next one up: it stays attached
    // to `inner` and merely leaves the world. Turning off simulation has the same effect.
    inner.SetEnabled(false);  // its colliders wait for it
    EXPECT_EQ(collider.AttachedRigidbody(), &inner);
    EXPECT_FALSE(collider.IsInWorld());
    inner.SetEnabled(true);
    EXPECT_TRUE(collider.IsInWorld());
    inner.SetSimulated(false);
    EXPECT_FALSE(collider.IsInWorld());
    inner.SetSimulated(true);
    EXPECT_TRUE(collider.IsInWorld());

    // Only once the body is destroyed, and a step has run, does the collider fall back to the
    // outer one.
    s.world.Destroy(inner);
    s.Step();
    EXPECT_EQ(collider.AttachedRigidbody(), &outer);
    EXPECT_TRUE(collider.IsInWorld());

    // Re-parenting away from every body makes it static again.
    leaf.GetTransform().SetParent(nullptr);
    s.Step();
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(collider.IsInWorld());
    // One body is root's, the other the leaf's own static one.
    EXPECT_EQ(s.physics.BodyCount(), 2);
}

TEST(PoseSync, CopiesGetTheirOwnBoxObjectsAndKeepTheVelocity) {
    PhysicsScene s;
    GameObject& original = s.Actor("enemy", {0, 0}, 0.5f);
    original.GetComponent<Rigidbody>()->SetVelocity({1, 0});
    GameObject& copy = s.world.Instantiate(original, Vec3(0, 5, 0), IdentityRotation());
    EXPECT_EQ(s.physics.BodyCount(), 2);
    EXPECT_EQ(copy.GetComponent<Rigidbody>()->Velocity(), Vec2(1, 0));
    EXPECT_TRUE(copy.GetComponent<Collider>()->IsInWorld());
    // Queries answer in creation order, so a copy needs a later index of its own instead of the
    // original's.
    EXPECT_GT(copy.GetComponent<Collider>()->CreationIndex(),
              original.GetComponent<Collider>()->CreationIndex());
    // Destroying the copy must leave the original's body and circle alone, which the second of
    // movement and the checks after it show.
    s.world.Destroy(copy);
    s.Step(50);
    EXPECT_EQ(s.physics.BodyCount(), 1);
    ExpectAt(original, {1, 0});
    EXPECT_TRUE(original.GetComponent<Collider>()->IsInWorld());

    // From a prototype (never in the world itself).
    GameObject& prototype = s.world.CreatePrototype("shot");
    PhysicsScene::AddBody(prototype, BodyType::Dynamic, {0, 3});
    PhysicsScene::AddCircle(prototype, 0.2f, true);
    // A prototype can hold a body and a circle without either entering the physics world; only its
    // instance, `shot`, moves.
    EXPECT_FALSE(prototype.GetComponent<Collider>()->IsInWorld());
    GameObject& shot = s.world.Instantiate(prototype, Vec3(0, 0, 0), IdentityRotation());
    s.Step(50);
    ExpectAt(shot, {0, 3});
}

TEST(PoseSync, AHiddenBodyKeepsItsVelocity) {
    PhysicsScene s;
    GameObject& body = s.Actor("body", {0, 0}, 0.5f);
    body.GetComponent<Rigidbody>()->SetVelocity({1, 0});
    body.SetActive(false);
    // No Box2D body exists while hidden, as the count of 0 shows, so the velocity has to be kept
    // outside it to be read now and to resume later.
    EXPECT_EQ(body.GetComponent<Rigidbody>()->Velocity(), Vec2(1, 0));
    EXPECT_EQ(s.physics.BodyCount(), 0);
    s.Step(50);
    // The second spent hidden must not be caught up when the body is shown: it moves by 1
    // afterwards, not by 2.
    ExpectAt(body, {0, 0});
    body.SetActive(true);
    s.Step(50);
    ExpectAt(body, {1, 0});
}

TEST(PoseSync, FreeRotationIsWrittenBackOnlyWhenAsked) {
    PhysicsScene s;
    GameObject& wheel = s.Actor("wheel", {0, 0}, 0.5f);
    Rigidbody& rb = *wheel.GetComponent<Rigidbody>();
    rb.SetAngularVelocity(90);
    s.Step(50);
    EXPECT_NEAR(wheel.GetTransform().EulerAngles().z, 0, 1e-3f);
    // Rotation is fixed by default, and the spin set above reads back as 0. It therefore has to be
    // set again once rotation is freed.
    EXPECT_EQ(rb.AngularVelocity(), 0);
    rb.SetFixedRotation(false);
    rb.SetAngularVelocity(90);
    s.Step(50);
    // 90 degrees a second for 50 steps of 0.02 s gives a quarter turn.
    EXPECT_NEAR(wheel.GetTransform().EulerAngles().z, 90, 0.1f);
    EXPECT_NEAR(rb.AngularVelocity(), 90, 1e-3f);
}

TEST(PoseSync, DynamicBodiesPushEachOtherAndKinematicOnesPushWithoutBeingPushed) {
    PhysicsScene s;
    GameObject& pusher = s.Actor("pusher", {0, 0}, 0.5f, false, BodyType::Kinematic);
    pusher.GetComponent<Rigidbody>()->SetVelocity({2, 0});
    GameObject& pushed = s.Actor("pushed", {2, 0}, 0.5f);
    // The gap between the circles is 1, closed after half a second; the remaining 1.5 s are spent
    // pushing.
    s.Step(100);
    ExpectAt(pusher, {4, 0}, 1e-3f);
    // With radii of 0.5 each, the pushed centre belongs about 1 ahead of the pusher's 4; 4.9
    // allows the circles to sink slightly into each other.
    EXPECT_GT(PhysicsScene::Position(pushed).x, 4.9f);
    // Exactly one begin is expected, although the push lasts for many steps.
    EXPECT_THAT(s.Heard("pushed"), ElementsAre("collision-begin:pusher"));
}

TEST(PoseSync, WithoutAPhysicsWorldCollidersAndBodiesDoNothing) {
    // A bare World is used because PhysicsScene installs a PhysicsWorld with its members.
    World world;
    GameObject& object = world.CreateObject("alone");
    Rigidbody& rb = object.AddComponent<Rigidbody>();
    CircleCollider& circle = object.AddComponent<CircleCollider>();
    rb.SetVelocity({1, 0});
    circle.SetRadius(2);
    world.RunFrames(10, 0.02f);
    EXPECT_FALSE(circle.IsInWorld());
    EXPECT_FALSE(rb.IsInWorld());
    // The value set is kept and can be read, but nothing applies it, so the object stays at the
    // origin.
    EXPECT_EQ(rb.Velocity(), Vec2(1, 0));
    EXPECT_EQ(object.GetTransform().Position(), Vec3(0, 0, 0));
    // Teardown is covered too: the frame after Destroy must cope with components that never had
    // Box2D objects.
    world.Destroy(object);
    world.Frame(0.02f);
}

}  // namespace
}  // namespace rw::test
