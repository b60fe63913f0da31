#include "run/EnemySpawner.hpp"

#include "run/EnemyScene.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace rw::test {
namespace {

struct Kind {
    float startTime = 0;
    int startQuantity = 1;
    int increase = 0;
    bool night = false;
};

/// A map's spawner at the origin with a ring of 5 and a circle of 7, the mage at the origin and
/// the run clock. Its enemies stand still and never die, so every enemy shown is a new copy.
struct SpawnerScene : EnemyScene {
    static constexpr float kRing = 5;

    Player& mage = Mage();
    Score& clock = Object("Clock").AddComponent<Score>();
    GameObject& prototype = StillEnemy();
    GameObject& spawnerObject = Object("EnemySpawner");

    GameObject& StillEnemy() {
        GameObject& enemy = world.CreatePrototype("Still");
        AddEnemyParts(enemy, false);
        AddEnemy<Enemy_1>(enemy, 1000, 0, 1, 1);
        return enemy;
    }

    EnemySpawner& Spawner(const std::vector<Kind>& kinds, float multiplier = 1) {
        spawnerObject.AddComponent<CircleCollider>([](CircleCollider& c) {
            c.SetRadius(7);
            c.SetTrigger(true);
        });
        return spawnerObject.AddComponent<EnemySpawner>([&](EnemySpawner& s) {
            s._radius = kRing;
            s._multiplier = multiplier;
            for (const Kind& kind : kinds) {
                s._enemies.push_back(
                    {prototype, kind.startTime, kind.startQuantity, kind.increase, kind.night, 0});
            }
        });
    }

    /// Runs `seconds` of frames and returns the run clock at each enemy shown.
    std::vector<float> ShowTimes(const EnemySpawner& spawner, double seconds) {
        std::vector<float> times;
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        int seen = spawner.PooledCount();
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            for (; seen < spawner.PooledCount(); ++seen) {
                times.push_back(Score::Time);
                const Enemy& shown = *spawner._pools[0][static_cast<std::size_t>(seen)];
                // Where it was put, before the crowd has pushed it.
                EXPECT_NEAR(
                    glm::distance(RunScene::Position(shown.Object()), RunScene::Position(mage.Object())),
                    kRing, 1e-3f);
                EXPECT_EQ(shown.GetTransform().Parent(), &spawnerObject.GetTransform());
            }
        }
        return times;
    }
};

TEST(EnemySpawnerTest, WavesGrowByTheIncreaseScaledAndTruncatedAndSpreadOverThirtySecondsOfDay) {
    SpawnerScene scene;
    EnemySpawner& spawner = scene.Spawner({{0, 3, 2, false}}, 1.5f);
    const std::vector<float> times = scene.ShowTimes(spawner, 100);
    // 4, 7 and 10 (4.5, 7.5, 10.5); the night from 60 to 90 s has none of this day kind, and by
    // 100 s the wave of 10 has shown 4.
    ASSERT_EQ(times.size(), 4u + 7u + 4u);
    // Each wait ends in the first frame after it, so the times run a frame late per wait.
    for (int n = 0; n < 4; ++n) EXPECT_NEAR(times[static_cast<std::size_t>(n)], 7.5f * n, 0.03f * n + 0.03f);
    EXPECT_NEAR(times[4], 30, 0.15f);
    EXPECT_NEAR(times[5] - times[4], 30.0f / 7, 0.03f);
    EXPECT_NEAR(times[11], 90, 0.4f);
    EXPECT_NEAR(times[12] - times[11], 3, 0.03f);
    for (const float t : times) EXPECT_FALSE(EnemySpawner::IsNight(t)) << t;
}

TEST(EnemySpawnerTest, EachKindKeepsToItsPhasesFromItsStartTimeInMinutes) {
    struct Case {
        Kind kind;
        std::vector<float> expected;  // run-clock times of the first shows
        double seconds;
    };
    const Case cases[] = {
        {{0, 1, 0, true}, {60, 150, 240}, 245},
        {{2, 1, 0, false}, {120, 180}, 185},
        {{2, 1, 0, true}, {150}, 155},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "start " << c.kind.startTime << (c.kind.night ? " by night" : " by day"));
        SpawnerScene scene;
        EnemySpawner& spawner = scene.Spawner({c.kind});
        const std::vector<float> times = scene.ShowTimes(spawner, c.seconds);
        ASSERT_EQ(times.size(), c.expected.size());
        for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.expected[i], 0.4f);
    }
}

TEST(EnemySpawnerTest, AWaveSizedBelowOneIsSkippedWithinAFrameAndCounted) {
    SpawnerScene scene;
    EnemySpawner& spawner = scene.Spawner({{0, 0, 1, false}});
    const std::vector<float> times = scene.ShowTimes(spawner, 50);
    ASSERT_EQ(times.size(), 1u + 2u);  // waves of 0, 1 and 2
    EXPECT_LE(times[0], 0.05f);
    EXPECT_NEAR(times[1], 30, 0.15f);
}

TEST(EnemySpawnerTest, NothingAdvancesWhileTheRunStandsStill) {
    SpawnerScene scene;
    EnemySpawner& spawner = scene.Spawner({{0, 4, 0, false}});
    scene.Seconds(1);
    scene.world.SetTimeScale(0);
    scene.Seconds(20);
    EXPECT_EQ(spawner.PooledCount(), 1);
    EXPECT_NEAR(Score::Time, 1, 0.03f);
    scene.world.SetTimeScale(1);
    scene.Seconds(6.6);
    EXPECT_EQ(spawner.PooledCount(), 2);
}

TEST(EnemySpawnerTest, WavesGoOnCountingWhileTheMageIsDeadButShowNobody) {
    SpawnerScene scene;
    EnemySpawner& spawner = scene.Spawner({{0, 1, 1, false}});
    scene.Frames(1);  // the wave of 1
    EXPECT_EQ(spawner.PooledCount(), 1);
    scene.mage.Object().SetActive(false);
    scene.Seconds(61);  // the wave of 2 passes unseen; the wave of 3 begins at 60 s
    EXPECT_EQ(spawner.PooledCount(), 1);
    scene.mage.Object().SetActive(true);
    const std::vector<float> times = scene.ShowTimes(spawner, 22);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1] - times[0], 10, 0.05f);  // 30 s / 3: the third wave, not the first
}

TEST(EnemySpawnerTest, PoolsOnlyGrowAndAreScannedInCreationOrder) {
    SpawnerScene scene;
    EnemySpawner& spawner = scene.Spawner({{5, 1, 0, false}});  // never due within the test
    scene.Frames(1);
    std::vector<GameObject*> made;
    for (int i = 0; i < 3; ++i) {
        GameObject& enemy = spawner.GetEnemy(0);
        EXPECT_FALSE(enemy.ActiveSelf());
        enemy.SetActive(true);
        made.push_back(&enemy);
    }
    ASSERT_EQ(spawner.PooledCount(), 3);
    for (GameObject* dead : {made[2], made[1]}) {
        dead->SetActive(false);
        dead->GetComponent<Enemy>()->Disable();
    }
    EXPECT_EQ(&spawner.GetEnemy(0), made[1]);
    made[1]->SetActive(true);
    EXPECT_EQ(&spawner.GetEnemy(0), made[2]);
    made[2]->SetActive(true);
    EXPECT_NE(&spawner.GetEnemy(0), made[0]);
    EXPECT_EQ(spawner.PooledCount(), 4);
}

TEST(EnemySpawnerTest, AnEnemyThatLeavesTheSpawnCircleComesBackOnTheRing) {
    SpawnerScene scene;
    EnemySpawner& spawner = scene.Spawner({{5, 1, 0, false}});
    scene.mage.GetTransform().SetPosition({3, 2, 0});
    scene.Frames(2);  // the circle follows the mage
    GameObject& enemy = spawner.GetEnemy(0);
    enemy.GetTransform().SetPosition({4, 2, 0});
    enemy.SetActive(true);
    scene.Frames(1);
    enemy.GetTransform().SetPosition({30, 2, 0});
    scene.Frames(1);
    EXPECT_NEAR(glm::distance(RunScene::Position(enemy), Vec2(3, 2)), SpawnerScene::kRing, 1e-3f);
}

TEST(EnemySpawnerTest, RReloadsTheMapAtTimeScaleOne) {
    World world;
    Input& input = Input::Install(world);
    world.RegisterScene("Map_1", 1,
                        [](World& w) { w.CreateObject("EnemySpawner").AddComponent<EnemySpawner>(); });
    world.LoadSceneNow("Map_1");
    Ref<EnemySpawner> first = world.FindObjectOfType<EnemySpawner>();
    ASSERT_TRUE(first);
    world.SetTimeScale(0);
    input.KeyDown("R");
    world.RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_NE(world.FindObjectOfType<EnemySpawner>(), nullptr);
    EXPECT_EQ(world.Time().TimeScale(), 1);
    EXPECT_EQ(world.ActiveSceneName(), "Map_1");
}

}  // namespace
}  // namespace rw::test
