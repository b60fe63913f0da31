#include "run/Enemy_3.hpp"

#include "run/EnemyScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

/// A dasher pooled under a stand-in spawner: a static circle trigger of radius 6 at the origin.
struct DashScene : EnemyScene {
    Player& mage = Mage({0, 3});
    GameObject& spawner = SpawnCircle();
    Enemy_3& dasher = Spawn<Enemy_3>({4, 0}, 30, 5, 7, 2, &spawner.GetTransform());

    GameObject& SpawnCircle() {
        GameObject& circle = Object("Spawner");
        circle.AddComponent<CircleCollider>([](CircleCollider& c) {
            c.SetRadius(6);
            c.SetTrigger(true);
        });
        return circle;
    }
};

TEST(Enemy_3Test, LaunchedOnceTowardWhereTheMageWasAndUnaffectedByFreeze) {
    DashScene scene;
    const Vec2 launch = EnemyScene::Velocity(scene.dasher);
    EXPECT_NEAR(launch.x, -4, 1e-4f);
    EXPECT_NEAR(launch.y, 3, 1e-4f);
    EXPECT_TRUE(EnemyScene::Sprite(scene.dasher).flipX);  // the mage stands left of it
    scene.mage.GetTransform().SetPosition({0, -3, 0});
    scene.dasher.Freeze();
    scene.Frames(5);
    EXPECT_EQ(EnemyScene::Velocity(scene.dasher), launch);
}

TEST(Enemy_3Test, LeavingTheSpawnCircleHidesItAtOnceReusableWithTheHealthItHadLeft) {
    DashScene scene;
    scene.mage.GetTransform().SetPosition({0, -3, 0});  // out of its way
    scene.dasher.TakeDamage(12);
    scene.Seconds(1.5);  // 5 units through the mage's old place: still inside
    EXPECT_TRUE(scene.dasher.Object().ActiveSelf());
    scene.Seconds(1.2);
    EXPECT_FALSE(scene.dasher.Object().ActiveSelf());
    EXPECT_FALSE(scene.dasher.Active);
    EXPECT_EQ(scene.dasher.Value, 18);
    EXPECT_EQ(Score::enemiesKilled, 0);

    // Sent again from the ring, it aims anew and keeps its wounds.
    scene.dasher.GetTransform().SetPosition({0, 5, 0});
    scene.dasher.Object().SetActive(true);
    EXPECT_TRUE(scene.dasher.Active);
    EXPECT_NEAR(EnemyScene::Velocity(scene.dasher).y, -5, 1e-4f);
    EXPECT_EQ(scene.dasher.Value, 18);
}

TEST(Enemy_3Test, HittingTheMageHurtsItAndEndsTheDasherWithoutReward) {
    DashScene scene;
    scene.Seconds(1);
    EXPECT_EQ(scene.mage.Value, 93);
    EXPECT_FALSE(scene.dasher.Object().ActiveSelf());
    EXPECT_TRUE(scene.dasher.Active);  // dying, not flown out: it waits for its reset
    EXPECT_EQ(Score::enemiesKilled, 0);
    EXPECT_EQ(scene.experience._experience, 0);
    scene.Seconds(1.1);
    EXPECT_FALSE(scene.dasher.Active);
}

}  // namespace
}  // namespace rw::test
