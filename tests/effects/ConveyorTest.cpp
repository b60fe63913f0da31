#include "effects/Conveyor.hpp"

#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

/// A conveyor area turned 90 degrees (its up points left) pushing layer kMageLayer at 2 units/s.
struct ConveyorScene : RunScene {
    GameObject& area = Area();
    Conveyor& conveyor = *area.GetComponent<Conveyor>();

    GameObject& Area() {
        GameObject& object = Object("Conveyor");
        object.GetTransform().SetRotation(RotationZ(90));
        object.AddComponent<CircleCollider>([](CircleCollider& c) {
            c.SetRadius(50);
            c.SetTrigger(true);
        });
        object.AddComponent<Conveyor>([](Conveyor& c) {
            c._magnitude = 2;
            c._targetLayer = kMageLayer;
        });
        return object;
    }
    GameObject& Rider(const std::string& name, int layer, int colliders, float y = 10) {
        GameObject& rider = Object(name, {0, y});
        rider.SetLayer(layer);
        rider.AddComponent<Rigidbody>();
        for (int i = 0; i < colliders; ++i) rider.AddComponent<CircleCollider>();
        return rider;
    }
};

TEST(ConveyorTest, TurnedConveyorPushesItsLayerLeftOncePerCollider) {
    ConveyorScene scene;
    GameObject& one = scene.Rider("One", kMageLayer, 1, 10);
    GameObject& two = scene.Rider("Two", kMageLayer, 2, 20);
    GameObject& other = scene.Rider("Other", kEnemyLayer, 1, 30);
    scene.Frames(1);  // the contacts begin
    ASSERT_EQ(scene.conveyor._targets.size(), 3u);

    scene.Frames(50);
    // 51 frames of pushing at 2 units/s: 2.04 units, twice that for two colliders.
    EXPECT_NEAR(RunScene::Position(one).x, -2.04f, 1e-3f);
    EXPECT_NEAR(RunScene::Position(two).x, -4.08f, 2e-3f);
    EXPECT_NEAR(RunScene::Position(one).y, 10, 1e-4f);
    EXPECT_EQ(RunScene::Position(other), Vec2(0, 30));

    // Nothing moves while the run is stopped.
    scene.world.SetTimeScale(0);
    const Vec2 stopped = RunScene::Position(one);
    scene.Frames(20);
    EXPECT_EQ(RunScene::Position(one), stopped);
}

TEST(ConveyorTest, LeavingRemovesOneEntryAndALayerChangeInsideDoesNotKeepItListed) {
    ConveyorScene scene;
    GameObject& two = scene.Rider("Two", kMageLayer, 2);
    scene.Frames(1);
    ASSERT_EQ(scene.conveyor._targets.size(), 2u);
    two.GetComponents<CircleCollider>()[1]->SetEnabled(false);
    scene.Frames(1);
    EXPECT_EQ(scene.conveyor._targets.size(), 1u);

    // The mage turning invulnerable inside the area, then walking out of it.
    two.SetLayer(kInvulnerableLayer);
    scene.Frames(1);
    two.GetTransform().SetPosition({200, 0, 0});
    scene.Frames(2);
    EXPECT_TRUE(scene.conveyor._targets.empty());
    const Vec2 outside = RunScene::Position(two);
    scene.Frames(10);
    EXPECT_EQ(RunScene::Position(two), outside);
}

}  // namespace
}  // namespace rw::test
