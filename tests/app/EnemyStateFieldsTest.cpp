#include "app/EnemyStateFields.hpp"

#include "run/EnemyScene.hpp"
#include "run/EnemySpawner.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

// The camera's view: half a height of 5 round (1, 0) at 540:960, so x in [-1.8125, 3.8125] and
// y in [-5, 5]. The spawner itself only has to be there; its pools may stay empty.
struct OnScreenScene : EnemyScene {
    OnScreenScene() {
        world.RegisterScene("Map_1", 1, [](World&) {});
        world.LoadSceneNow("Map_1");
        MainCamera({1, 0, -10});
        Object("Spawner").AddComponent<EnemySpawner>();
        Frames(1);
    }

    int OnScreen() const {
        app::StateLine line;
        app::AddEnemyStateFields(line);
        return line.Build(world).Lookup("enemies.onScreen")->AsInt();
    }
};

TEST(EnemyStateFields, OnScreenCountsTheLivingEnemiesInsideTheCameraView) {
    OnScreenScene scene;
    EXPECT_EQ(scene.OnScreen(), 0);
    // Inside, at the edges, just outside to the side and above, and far away.
    scene.Spawn({1, 0}, 30, 0);
    scene.Spawn({3.8f, 4.9f}, 30, 0);
    scene.Spawn({-1.8f, -4.9f}, 30, 0);
    scene.Spawn({4.0f, 0}, 30, 0);
    scene.Spawn({1, 5.2f}, 30, 0);
    scene.Spawn({20, 20}, 30, 0);
    EXPECT_EQ(scene.OnScreen(), 3);

    // One dies: hidden while its death effect plays, though still active until its reset.
    Enemy& dying = scene.Spawn({2, 1}, 1, 0);
    EXPECT_EQ(scene.OnScreen(), 4);
    dying.TakeDamage(5);
    EXPECT_TRUE(dying.Active);
    EXPECT_EQ(scene.OnScreen(), 3);
}

}  // namespace
}  // namespace rw::test
