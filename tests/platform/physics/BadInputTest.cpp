// Bad input is defined behaviour, never a crash or a Box2D assertion (Box2D's asserts are live in
// Debian's build, so any of these reaching one would abort the test program).
#include "PhysicsScene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace rw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// NaN compares false with every number, so a guard written as "radius <= 0" lets it through. It
// therefore needs cases of its own beside the negative ones.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Infinity passes a test for NaN alone, so it is tried separately.
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(BadInput, AZeroOrNegativeRadiusMakesTheColliderInertUntilItIsPositive) {
    PhysicsScene s;
    s.Actor("other", {0, 0}, 0.5f);
    GameObject& zone = s.Object("zone", {0, 0});
    // The zone sits exactly on "other", so a radius treated as even slightly positive would report
    // a contact.
    CircleCollider& circle = PhysicsScene::AddCircle(zone, 0, true);
    s.AddLog(zone);
    s.Step();
    EXPECT_FALSE(circle.IsInWorld());
    EXPECT_EQ(circle.WorldRadius(), 0);
    EXPECT_EQ(s.physics.OverlapCircle({0, 0}, 0.1f, MaskOf(0)),
              s.world.FindByName("other")->GetComponent<Collider>());
    // Two bad values in a row, then one step: neither may bring the collider into the world.
    circle.SetRadius(-3);
    circle.SetRadius(kNaN);
    s.Step();
    EXPECT_THAT(s.Heard("zone"), IsEmpty());
    circle.SetRadius(2);
    s.Step();
    EXPECT_THAT(s.Heard("zone"), ElementsAre("trigger-begin:other"));
    // Back to zero while touching: the pair ends.
    circle.SetRadius(0);
    // No step runs between SetRadius(0) and this check, so the end must be reported from inside
    // the setter. The journal was not cleared, hence both entries.
    EXPECT_THAT(s.Heard("zone"), ElementsAre("trigger-begin:other", "trigger-end:other"));
}

TEST(BadInput, NonUniformScaleUsesTheLargerAxisForTheRadiusAndZeroScaleIsInert) {
    PhysicsScene s;
    GameObject& object = s.Object("oval", {0, 0});
    CircleCollider& circle = PhysicsScene::AddCircle(object, 1, false, {1, 1});
    // The radius takes the larger absolute scale: max(|3|, |-0.5|) * 1 = 3. The sign still matters
    // for the offset, which is mirrored in y.
    object.GetTransform().SetLocalScale({3, -0.5f, 1});
    s.physics.SyncTransforms();
    EXPECT_FLOAT_EQ(circle.WorldRadius(), 3);
    // The offset scales per axis: the centre is (3, -0.5).
    EXPECT_EQ(circle.WorldCenter(), Vec2(3, -0.5f));
    // With its centre at x = 3 and a radius of 3, the circle ends at x = 6, so these two point
    // queries straddle its right edge.
    EXPECT_TRUE(s.physics.AnyOverlap({5.9f, -0.5f}, 0));
    EXPECT_FALSE(s.physics.AnyOverlap({6.1f, -0.5f}, 0));
    object.GetTransform().SetLocalScale({0, 0, 1});
    s.Step();
    EXPECT_FALSE(circle.IsInWorld());
    EXPECT_FALSE(s.physics.AnyOverlap({0, 0}, 10));
    // Inert is not final: a usable scale brings the same collider back at the next step, with
    // nothing recreated.
    object.GetTransform().SetLocalScale({1, 1, 1});
    s.Step();
    EXPECT_TRUE(circle.IsInWorld());
}

/// Makes a new body with a collider in its handler, and destroys the other side.
class Spawns : public Behaviour {
public:
    int spawned = 0;
    void OnTriggerBegin(Collider& other) override {
        // The counter both names the new object and tells the test how often the handler ran.
        GameObject& made = GetWorld().CreateObject("made-" + std::to_string(spawned++));
        made.GetTransform().SetPosition(other.GetTransform().Position());
        made.AddComponent<Rigidbody>();
        made.AddComponent<CircleCollider>();  // right on top of `other`: they touch next step
        GetWorld().Destroy(other.Object());
    }
};

TEST(BadInput, BodiesMadeOrDestroyedInsideAContactHandlerAreFine) {
    PhysicsScene s;
    GameObject& zone = s.Object("zone", {0, 0});
    PhysicsScene::AddCircle(zone, 3, true);
    Spawns& spawns = zone.AddComponent<Spawns>();
    s.AddLog(zone);
    s.Actor("a", {1, 0}, 0.5f);
    s.Actor("b", {-1, 0}, 0.5f);
    s.Step();
    EXPECT_EQ(spawns.spawned, 2);
    EXPECT_EQ(s.world.FindByName("a"), nullptr);
    EXPECT_EQ(s.world.FindByName("b"), nullptr);
    // Both begins come before either end because Destroy waits until the end of the frame, so "b"
    // is still reported after "a" was marked.
    EXPECT_THAT(s.Heard("zone"),
                ElementsAre("trigger-begin:a", "trigger-begin:b", "trigger-end:a", "trigger-end:b"));
    s.journal.clear();
    s.Step();  // the two made in the handler begin now (and are destroyed in turn)
    EXPECT_THAT(s.Heard("zone"), ElementsAre("trigger-begin:made-0", "trigger-begin:made-1",
                                             "trigger-end:made-0", "trigger-end:made-1"));
    // Destroying made-0 and made-1 spawned two replacements in their place, so the count goes from
    // 2 to 4.
    EXPECT_EQ(spawns.spawned, 4);
}

/// Hides its own object, and both sides again, in every report it gets.
class Chaos : public Behaviour {
public:
    void OnTriggerBegin(Collider& other) override {
        other.Object().SetActive(false);
        Object().SetActive(false);
        other.Object().GetTransform().SetParent(nullptr);
        GetWorld().Destroy(Object());
    }
    void OnTriggerEnd(Collider& other) override {
        // Moved before it is shown again, so the other side comes back far from the overlap and
        // cannot begin the same pair anew.
        other.Object().GetTransform().SetPosition({100, 0, 0});
        other.Object().SetActive(true);
    }
};

TEST(BadInput, AHandlerThatHidesMovesAndDestroysBothSidesGetsEachEndOnce) {
    PhysicsScene s;
    GameObject& a = s.Actor("a", {0, 0}, 0.5f, true);
    a.AddComponent<Chaos>();
    s.Actor("b", {0.5f, 0}, 0.5f);
    // Extra steps after the first give a repeated begin or end the chance to show up in the
    // journals.
    s.Step(3);
    EXPECT_THAT(s.Heard("a"), ElementsAre("trigger-begin:b", "trigger-end:b"));
    EXPECT_THAT(s.Heard("b"), ElementsAre("trigger-begin:a", "trigger-end:a"));
    EXPECT_EQ(s.world.FindByName("a", true), nullptr);
    GameObject* b = s.world.FindByName("b");
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(PhysicsScene::Position(*b).x, 100, 1e-3f);
}

TEST(BadInput, PosesAndVelocitiesThatAreNotNumbersOrHugeAreDefined) {
    PhysicsScene s;
    GameObject& body = s.Actor("body", {0, 0}, 0.5f);
    Rigidbody& rb = *body.GetComponent<Rigidbody>();
    // One bad component spoils the whole vector: the valid y of 1 is not applied either.
    rb.SetVelocity({kNaN, 1});
    EXPECT_EQ(rb.Velocity(), Vec2(0, 0));
    rb.SetVelocity({kInf, 0});
    EXPECT_EQ(rb.Velocity(), Vec2(0, 0));
    body.GetTransform().SetPosition({kNaN, 0, 0});
    s.Step();  // a pose that is not a number leaves the body where it was
    body.GetTransform().SetPosition({1e30f, -1e30f, 0});
    s.Step();  // the body is clamped to the coordinate range
    const float edge = PhysicsWorld::kMaxCoordinate;
    // The clamp works on each axis and keeps the sign, so (1e30, -1e30) ends in the corner (edge,
    // -edge).
    EXPECT_EQ(s.physics.OverlapCircle({edge, -edge}, 1), body.GetComponent<Collider>());
    body.GetTransform().SetPosition({0, 0, 0});
    rb.SetMass(-1);
    EXPECT_EQ(rb.Mass(), 1);
    rb.SetMass(kNaN);
    rb.SetLinearDamping(-5);
    EXPECT_EQ(rb.LinearDamping(), 0);
    rb.SetAngularVelocity(kNaN);
    // With rotation free, the NaN angular velocity above and the NaN angle below are not masked by
    // a body that cannot turn.
    rb.SetFixedRotation(false);
    body.GetComponent<CircleCollider>()->SetOffset({kNaN, 0});
    // The bad offset takes the collider out at once, without a step.
    EXPECT_FALSE(body.GetComponent<Collider>()->IsInWorld());
    body.GetComponent<CircleCollider>()->SetOffset({0, 0});
    body.GetTransform().SetLocalEulerAngles({0, 0, kNaN});
    s.Step(5);
    EXPECT_TRUE(body.GetComponent<Collider>()->IsInWorld());
}

TEST(BadInput, ChangingBodyTypeAndTriggerWhileTouchingRestartsThePair) {
    PhysicsScene s;
    GameObject& a = s.Actor("a", {0, 0}, 0.5f, true);
    GameObject& b = s.Actor("b", {0.5f, 0}, 0.5f);
    s.Step();
    EXPECT_THAT(s.Heard("a"), ElementsAre("trigger-begin:b"));
    s.journal.clear();
    b.GetComponent<Rigidbody>()->SetType(BodyType::Static);  // with a dynamic "a" they still touch
    // Changing the type ends the pair immediately; only the new begin waits for a step.
    EXPECT_THAT(s.Heard("a"), ElementsAre("trigger-end:b"));
    s.Step();
    EXPECT_THAT(s.Heard("a"), ElementsAre("trigger-end:b", "trigger-begin:b"));
    s.journal.clear();
    a.GetComponent<Collider>()->SetTrigger(false);
    s.Step();
    // The pair ends as the trigger it began as, then begins as a collision, so a listener's begins
    // and ends stay matched by kind.
    EXPECT_THAT(s.Heard("a"), ElementsAre("trigger-end:b", "collision-begin:b"));
    s.journal.clear();
    a.GetComponent<Rigidbody>()->SetType(BodyType::Kinematic);  // kinematic and static: no contact
    s.Step(2);
    // The solid pair is gone, yet the journal stays empty: the log gets no entry for the end of a
    // collision, and no new pair can begin.
    EXPECT_THAT(s.Heard("a"), IsEmpty());
}

TEST(BadInput, LayerNumbersOutsideTheRangeAreIgnored) {
    PhysicsScene s;
    s.physics.SetLayersInteract(-1, 40, false);
    // 32 is the first number past the valid 0 to 31; one bad layer is enough for the call to be
    // ignored.
    s.physics.SetLayersInteract(32, 0, false);
    EXPECT_TRUE(s.physics.LayersInteract(0, 31));
    EXPECT_FALSE(s.physics.LayersInteract(-1, 0));
    EXPECT_EQ(s.physics.InteractionMask(99), 0u);
    EXPECT_EQ(MaskOf(6), 64u);
    // Shifting a 32-bit value by 32 is undefined in C++, so an out-of-range layer must give an
    // empty mask instead.
    EXPECT_EQ(MaskOf(32), 0u);
    s.physics.SetLayersInteract(6, 9, false);
    // Set as (6, 9) and asked as (9, 6): the rule is symmetric.
    EXPECT_FALSE(s.physics.LayersInteract(9, 6));
    EXPECT_EQ(s.physics.InteractionMask(6), kAllLayers & ~MaskOf(9));
}

TEST(BadInput, InstallingTwiceGivesTheSameWorld) {
    PhysicsScene s;
    // Comparing addresses shows that a second install returns the existing physics world, so
    // references already held stay good.
    EXPECT_EQ(&PhysicsWorld::Install(s.world), &s.physics);
}

}  // namespace
}  // namespace rw::test
