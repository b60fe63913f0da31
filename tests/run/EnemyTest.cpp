#include "run/Enemy.hpp"

#include "platform/core/MemoryPool.hpp"
#include "run/EnemyScene.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace rw::test {
namespace {

TEST(EnemyTest, EveryHitIsScaledByTheDamageModifier) {
    struct Case {
        float modifier;
        float health;
        float hit;
        float left;  // when it survives
        bool dies;
    };
    const Case cases[] = {
        {1, 30, 10, 20, false},
        {1.2f, 30, 10, 18, false},
        {1.2f, 12, 10, 0, true},  // exactly the scaled hit left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modifier " << c.modifier << ", health " << c.health);
        EnemyScene scene;
        scene.Mage();
        Enemy& enemy = scene.Spawn({6, 0}, c.health);
        RunModifiers::DamageModifier = c.modifier;
        enemy.TakeDamage(c.hit);
        EXPECT_EQ(enemy.Object().ActiveSelf(), !c.dies);
        EXPECT_EQ(Score::enemiesKilled, c.dies ? 1 : 0);
        EXPECT_EQ(scene.experience._experience, c.dies ? 3 : 0);
        if (!c.dies) {
            EXPECT_FLOAT_EQ(enemy.Value, c.left);
        }
    }
}

TEST(EnemyTest, TouchingTheMageHurtsItOrTakesAShieldChargeAndEndsTheEnemyWithoutReward) {
    for (const int shield : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "shield " << shield);
        EnemyScene scene;
        Player& mage = scene.Mage();
        mage.ShieldCharge = shield;
        Enemy& enemy = scene.Spawn({1.5f, 0}, 30, 3, 5);
        scene.Seconds(0.5);
        EXPECT_FALSE(enemy.Object().ActiveSelf());
        EXPECT_TRUE(enemy.Active);  // dying: not reusable before its effect has played
        EXPECT_EQ(mage.Value, shield ? 100 : 95);
        EXPECT_EQ(mage.ShieldCharge, 0);
        EXPECT_EQ(Score::enemiesKilled, 0);
        EXPECT_EQ(scene.experience._experience, 0);
    }
}

TEST(EnemyTest, ChasesTheMageHiddenOrNotAndFacesIt) {
    EnemyScene scene;
    Player& mage = scene.Mage();
    Enemy& enemy = scene.Spawn({9, 12}, 30, 2);
    scene.Frames(1);
    EXPECT_NEAR(EnemyScene::Velocity(enemy).x, -1.2f, 1e-4f);
    EXPECT_NEAR(EnemyScene::Velocity(enemy).y, -1.6f, 1e-4f);
    EXPECT_TRUE(EnemyScene::Sprite(enemy).flipX);  // sprites face right; the mage is to the left

    // A dead mage is still followed where it fell.
    mage.Object().SetActive(false);
    mage.GetTransform().SetPosition({30, 12, 0});
    scene.Frames(2);
    EXPECT_GT(EnemyScene::Velocity(enemy).x, 1.9f);
    EXPECT_FALSE(EnemyScene::Sprite(enemy).flipX);
}

// An enemy writes its sprite's mirroring only when it passes the mage's x; these are the moments
// it must write it anyway, whatever the sprite showed until then.
TEST(EnemyTest, FacesTheMageOnItsFirstFrameShownAgainAndAsACopy) {
    struct Case {
        const char* name;
        // Returns the enemy to look at after one more frame; the mage stands at the origin.
        Enemy& (*setUp)(EnemyScene& scene);
        bool mirrored;
    };
    const Case cases[] = {
        {"first frame, the sprite mirrored beforehand, the mage to its right",
         [](EnemyScene& scene) -> Enemy& {
             Enemy& enemy = scene.Spawn({-5, 0});
             EnemyScene::Sprite(enemy).flipX = true;
             return enemy;
         },
         false},
        {"shown again after its sprite was changed while hidden",
         [](EnemyScene& scene) -> Enemy& {
             Enemy& enemy = scene.Spawn({-5, 0});
             scene.Frames(1);
             enemy.Object().SetActive(false);
             EnemyScene::Sprite(enemy).flipX = true;
             enemy.Object().SetActive(true);
             return enemy;
         },
         false},
        {"a copy of a live enemy, the original's sprite changed since it last turned",
         [](EnemyScene& scene) -> Enemy& {
             Enemy& original = scene.Spawn({5, 0});
             scene.Frames(1);
             EnemyScene::Sprite(original).flipX = false;
             return scene.world.Instantiate(original, Vec3(6, 0, 0), IdentityRotation());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyScene scene;
        scene.Mage();
        Enemy& enemy = c.setUp(scene);
        scene.Frames(1);
        EXPECT_EQ(EnemyScene::Sprite(enemy).flipX, c.mirrored);
    }
}

TEST(EnemyTest, FreezeHalvesTheSpeedOnceAndThawsOneSecondAfterTheFirstCall) {
    EnemyScene scene;
    scene.Mage();
    Enemy& enemy = scene.Spawn({8, 0}, 30, 2);
    enemy.Freeze();
    EXPECT_EQ(enemy._speed, 1);
    EXPECT_EQ(EnemyScene::Look(enemy), "Freezing");
    scene.Seconds(0.5);
    enemy.Freeze();
    EXPECT_EQ(enemy._speed, 1);
    scene.Seconds(0.46);
    EXPECT_TRUE(enemy._freeze);
    scene.Seconds(0.06);
    EXPECT_FALSE(enemy._freeze);
    EXPECT_EQ(enemy._speed, 2);
    EXPECT_EQ(EnemyScene::Look(enemy), "Normal");
}

TEST(EnemyTest, AHitWhileFrozenFlashesWhiteAndReturnsToTheFreezingLook) {
    EnemyScene scene;
    scene.Mage();
    Enemy& enemy = scene.Spawn({8, 0});
    enemy.Freeze();
    enemy.TakeDamage(1);
    EXPECT_EQ(EnemyScene::Look(enemy), "White");
    scene.Seconds(0.12);
    EXPECT_EQ(EnemyScene::Look(enemy), "Freezing");
    // Thawed, a hit returns to the normal look.
    scene.Seconds(1);
    enemy.TakeDamage(1);
    scene.Seconds(0.12);
    EXPECT_EQ(EnemyScene::Look(enemy), "Normal");
}

TEST(EnemyTest, KilledItRewardsOnceAndIsReusableAfterItsDeathEffectWithFullHealthAndItsNormalLook) {
    EnemyScene scene;
    scene.Mage();
    Enemy& enemy = scene.Spawn({8, 1}, 30, 0);
    enemy.TakeDamage(29);  // leaves it white
    enemy.TakeDamage(5);
    ParticleSystem& effect = *enemy._effectDeath;
    EXPECT_FALSE(enemy.Object().ActiveSelf());
    EXPECT_EQ(effect.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(effect.Object().ActiveSelf());
    EXPECT_EQ(RunScene::Position(effect.Object()), Vec2(8, 1));
    EXPECT_EQ(Score::enemiesKilled, 1);
    EXPECT_EQ(scene.experience._experience, 3);

    // Dead is dead: a further hit (a second collider in a blast) gives no second kill.
    enemy.TakeDamage(5);
    EXPECT_EQ(Score::enemiesKilled, 1);

    scene.Seconds(0.96);
    EXPECT_TRUE(enemy.Active);
    scene.Seconds(0.06);
    EXPECT_FALSE(enemy.Active);
    EXPECT_EQ(enemy.Value, 30);
    EXPECT_EQ(EnemyScene::Look(enemy), "Normal");
    EXPECT_EQ(effect.GetTransform().Parent(), &enemy.GetTransform());
    EXPECT_FALSE(effect.Object().ActiveSelf());

    // Shown again (as the spawner does), it is active and whole.
    enemy.Object().SetActive(true);
    EXPECT_TRUE(enemy.Active);
    enemy.TakeDamage(10);
    EXPECT_EQ(enemy.Value, 20);
}

TEST(EnemyTest, FirstDeathsTakeNoMemoryOnceAsManyHaveDiedAndComeBack) {
    // A crowd's members, copies of one prototype as the spawner makes them, die for the first
    // time one after another long after the crowd stopped growing: no first death may be the
    // frame that takes its effect's storage.
    EnemyScene scene;
    scene.Mage();
    GameObject& prototype = scene.world.CreatePrototype("Enemy");
    EnemyScene::AddEnemyParts(prototype, false);
    const Enemy_1& original = EnemyScene::AddEnemy<Enemy_1>(prototype, 30, 0, 5, 3);
    const auto wave = [&](float x) {
        std::vector<Enemy*> enemies;
        for (int i = 0; i < 4; ++i) {
            const Vec3 at(x, 2.0f * static_cast<float>(i), 0);
            enemies.push_back(&scene.world.Instantiate(original, at, Quat(1, 0, 0, 0)));
        }
        return enemies;
    };
    const std::vector<Enemy*> died = wave(8), fresh = wave(-8);
    for (Enemy* enemy : died) enemy->TakeDamage(50);
    scene.Seconds(EnemyScene::kDeathEffectSeconds + 0.1);
    for (Enemy* enemy : died) {
        ASSERT_FALSE(enemy->Active);
        enemy->Object().SetActive(true);
    }
    scene.Frames(1);

    const std::size_t grown = MemoryPool::Grown();
    for (Enemy* enemy : fresh) enemy->TakeDamage(50);
    scene.Seconds(0.3);
    for (const Enemy* enemy : fresh) EXPECT_GT(enemy->_effectDeath->ParticleCount(), 0);
    EXPECT_EQ(MemoryPool::Grown(), grown);
}

}  // namespace
}  // namespace rw::test
