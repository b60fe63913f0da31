// Static triggers (pick-ups, the circles that follow the mage) are no Box2D fixtures: the physics
// bridge keeps their pairs itself. Nobody may tell: the same field with pick-ups on kinematic
// bodies, whose pairs Box2D keeps, must hear the same reports in the same steps and order.
#include "PhysicsScene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace rw::test {
namespace {

constexpr int kPickupLayer = 10;
constexpr int kMoverLayer = 11;
constexpr int kAsideLayer = 12;

/// Walks a wide circle, turning a little each step.
class Walker : public Behaviour {
public:
    float angle = 0;
    void OnFixedUpdate() override {
        angle += 0.05f;
        GetComponent<Rigidbody>()->SetVelocity(Vec2(std::cos(angle), std::sin(angle)) * 4.0f);
    }
};

/// One run of a field of pick-ups with a walker, its reach and the circle following it, with
/// pick-ups moved, hidden, shown, re-typed and destroyed along the way. `staticPickups`: the
/// pick-ups lie on static bodies (pairs kept by the bridge) or on kinematic ones (by Box2D).
/// `triggerMovers`: the walker, its reach and the circle are triggers or solid.
ContactJournal RunField(bool staticPickups, bool triggerMovers) {
    PhysicsScene s;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        s.physics.SetLayersInteract(kMoverLayer, layer, layer == kPickupLayer);
        s.physics.SetLayersInteract(kPickupLayer, layer, layer == kMoverLayer);
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-6, 6);

    std::vector<GameObject*> pickups;
    for (int i = 0; i < 24; ++i) {
        GameObject& pickup = s.Object("pickup" + std::to_string(i), {spread(random), spread(random)});
        pickup.SetLayer(kPickupLayer);
        // The game's pick-ups have a static body of their own; others lie on none.
        if (!staticPickups) {
            PhysicsScene::AddBody(pickup, BodyType::Kinematic);
        } else if (i % 2 == 1) {
            PhysicsScene::AddBody(pickup, BodyType::Static);
        }
        PhysicsScene::AddCircle(pickup, 0.3f, true);
        s.AddLog(pickup);
        pickups.push_back(&pickup);
    }
    GameObject& walker = s.Actor("walker", {0, 0}, 0.5f, triggerMovers);
    walker.SetLayer(kMoverLayer);
    walker.AddComponent<Walker>();
    GameObject& reach = s.Object("reach", {0, 0}, &walker.GetTransform());
    reach.SetLayer(kMoverLayer);
    PhysicsScene::AddCircle(reach, 1.2f, triggerMovers);
    s.AddLog(reach);
    GameObject& circle = s.Object("circle", {0, 0});
    circle.SetLayer(kMoverLayer);
    PhysicsScene::AddBody(circle);
    PhysicsScene::AddCircle(circle, 4, triggerMovers);
    s.AddLog(circle);
    circle.AddComponent<FollowByOffset>([&](FollowByOffset& f) { f.target = Ref<GameObject>(walker); });

    GameObject* intruder = nullptr;
    for (int step = 0; step < 240; ++step) {
        GameObject& pick = *pickups[random() % pickups.size()];
        const Vec2 near = PhysicsScene::Position(walker) + Vec2(spread(random), spread(random)) * 0.7f;
        if (step % 7 == 3) pick.GetTransform().SetPosition(Vec3(near, 0));
        if (step % 23 == 11) pick.SetActive(!pick.ActiveSelf());
        if (step == 60) s.physics.SetLayersInteract(kMoverLayer, kPickupLayer, false);
        if (step == 75) s.physics.SetLayersInteract(kMoverLayer, kPickupLayer, true);
        if (step == 90) walker.SetLayer(kAsideLayer);
        if (step == 100) walker.SetLayer(kMoverLayer);
        // One pick-up goes over to the other kind of body for a while.
        const BodyType usual = staticPickups ? BodyType::Static : BodyType::Kinematic;
        const BodyType other = staticPickups ? BodyType::Kinematic : BodyType::Static;
        if (step == 110) pickups[1]->GetComponent<Rigidbody>()->SetType(other);
        if (step == 130) pickups[1]->GetComponent<Rigidbody>()->SetType(usual);
        if (step == 140) {
            // A trigger on a moving body joins the pick-ups' layer: no static one, so Box2D
            // keeps its pairs with the movers in both runs.
            intruder = &s.Actor("intruder", PhysicsScene::Position(walker) + Vec2(5, 0), 0.4f, true);
            intruder->SetLayer(kPickupLayer);
            intruder->GetComponent<Rigidbody>()->SetVelocity({-3, 0});
        }
        // The circle grows a little each step, the reach once by much.
        if (step >= 150 && step < 170) {
            circle.GetComponent<CircleCollider>()->SetRadius(4 + 0.05f * static_cast<float>(step - 149));
        }
        if (step == 160) reach.GetComponent<CircleCollider>()->SetRadius(2);
        if (step == 170) s.world.Destroy(*intruder);
        if (step == 180) {
            s.world.Destroy(*pickups[4]);
            pickups.erase(pickups.begin() + 4);
        }
        if (step == 200) circle.GetComponent<Rigidbody>()->SetType(BodyType::Kinematic);
        if (step == 215) circle.GetComponent<Rigidbody>()->SetType(BodyType::Dynamic);
        s.journal.push_back("step " + std::to_string(step));
        s.Step();
    }
    return s.journal;
}

TEST(TrackedTriggerPairs, AFieldOfPickupsHearsWhatBox2DWouldReportInTheSameStepsAndOrder) {
    const ContactJournal box2d = RunField(false, false);
    const auto count = [](const ContactJournal& journal, const std::string& what) {
        return std::count_if(journal.begin(), journal.end(),
                             [&](const std::string& entry) { return entry.find(what) != std::string::npos; });
    };
    // The run exercises what it should: pairs begin and end for every reason above.
    EXPECT_GT(count(box2d, "trigger-begin:circle"), 20);
    EXPECT_GT(count(box2d, "trigger-end:circle"), 20);
    EXPECT_GT(count(box2d, "trigger-end:reach"), 5);
    EXPECT_GT(count(box2d, "intruder:trigger-begin"), 0);
    EXPECT_EQ(RunField(false, true), box2d);
    EXPECT_EQ(RunField(true, false), box2d);
    EXPECT_EQ(RunField(true, true), box2d);
}

TEST(TrackedTriggerPairs, AMovingCircleIsFoundAndTouchedAtItsOwnRadiusWhereverItsOffsetTakesIt) {
    PhysicsScene s;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        s.physics.SetLayersInteract(kMoverLayer, layer, layer == kPickupLayer);
    }
    GameObject& circle = s.Object("circle", {0, 0});
    circle.SetLayer(kMoverLayer);
    PhysicsScene::AddBody(circle);
    CircleCollider& shape = PhysicsScene::AddCircle(circle, 4, true);
    s.AddLog(circle);
    GameObject& pickup = s.Object("pickup", {3.5f, 0});
    pickup.SetLayer(kPickupLayer);
    PhysicsScene::AddCircle(pickup, 0.3f, true);
    s.Step();
    ASSERT_THAT(s.Heard("circle"), ::testing::ElementsAre("trigger-begin:pickup"));
    EXPECT_EQ(s.physics.TouchingContactCount(), 1);

    // Small moves of the offset: queries see the circle where it is and as large as it is.
    const LayerMask movers = MaskOf(kMoverLayer);
    for (int i = 1; i <= 10; ++i) {
        const Vec2 centre(0.05f * static_cast<float>(i), -0.03f * static_cast<float>(i));
        shape.SetOffset(centre);
        s.Step();
        EXPECT_EQ(s.physics.OverlapCircle(centre + Vec2(0, 3.98f), 0.01f, movers), &shape) << i;
        EXPECT_EQ(s.physics.OverlapCircle(centre + Vec2(0, 4.02f), 0.01f, movers), nullptr) << i;
        EXPECT_FALSE(s.physics.AnyOverlap(centre - Vec2(4.02f, 0), 0.01f, movers)) << i;
    }

    // A solid body on the pick-ups' layer, just outside the circle: Box2D now keeps that pair,
    // and it must not touch before the circle really reaches it.
    s.journal.clear();
    const Vec2 centre = shape.Offset();
    GameObject& crate = s.Actor("crate", centre + Vec2(-4.3f, 0), 0.2f);
    crate.SetLayer(kPickupLayer);
    s.Step(3);
    EXPECT_THAT(s.Heard("circle"), ::testing::IsEmpty());
    shape.SetOffset(centre - Vec2(0.2f, 0));
    s.Step();
    EXPECT_THAT(s.Heard("circle"), ::testing::ElementsAre("trigger-begin:crate"));
    EXPECT_THAT(s.Heard("crate"), ::testing::ElementsAre("trigger-begin:circle"));
}

TEST(TrackedTriggerPairs, AMoverThatLeavesItsNewestPairHearsItBeginAgainWhenItComesBack) {
    PhysicsScene s;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        s.physics.SetLayersInteract(kMoverLayer, layer, layer == kPickupLayer);
    }
    GameObject& a = s.Object("a", {0, 0});
    GameObject& b = s.Object("b", {2, 0});
    for (GameObject* pickup : {&a, &b}) {
        pickup->SetLayer(kPickupLayer);
        PhysicsScene::AddCircle(*pickup, 0.3f, true);
    }
    // Another mover rests on b, so b has as many pairs as the walker: the walker's own list is
    // the one looked in.
    GameObject& rest = s.Actor("rest", {2, 0}, 0.2f);
    rest.SetLayer(kMoverLayer);
    GameObject& walker = s.Actor("walker", {0, 0}, 0.8f);
    walker.SetLayer(kMoverLayer);
    const auto stepAt = [&](float x) {
        walker.GetTransform().SetPosition(Vec3(x, 0, 0));
        s.Step();
    };
    stepAt(0);     // a
    stepAt(1);     // a and b: b is its newest pair
    stepAt(0.5f);  // b ends, a goes on
    stepAt(1);     // b again
    stepAt(1);
    EXPECT_THAT(s.Heard("walker"), ::testing::ElementsAre("trigger-begin:a", "trigger-begin:b",
                                                          "trigger-end:b", "trigger-begin:b"));
    EXPECT_EQ(s.physics.TouchingContactCount(), 3);
}

}  // namespace
}  // namespace rw::test
