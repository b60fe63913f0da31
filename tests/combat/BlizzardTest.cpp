#include "combat/Blizzard.hpp"

#include "combat/BlizzardProjectile.hpp"
#include "combat/CompanionScene.hpp"
#include "platform/audio/AudioSource.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace rw::test {
namespace {

constexpr float kSquare = 3;  // the ability's radius

/// An enemy that notes whether it was frozen when it took damage.
struct FreezeWitness : Enemy_1 {
    bool frozenWhenHit = false;
    void TakeDamage(float damage) override {
        frozenWhenHit = _freeze;
        Enemy_1::TakeDamage(damage);
    }
};

struct BlizzardScene : CompanionScene {
    /// The ability as content lays it out: child 0 the shared impact effect, child 1 the ice
    /// template. The ice falls `height` at `speed`.
    GameObject& Prototype(int numberOfBlizzard, float cooldown = 1, float speed = 20, float height = 4) {
        GameObject& ability = world.CreatePrototype("Ability_Blizzard");
        ability.AddComponent<AudioSource>([](AudioSource& a) {
            a.clip = std::make_shared<AudioClip>(AudioClip{"Ice", 0.3f});
        });
        GameObject& impact = world.CreatePrototype("Impact", &ability.GetTransform());
        ParticleSystem& effect =
            impact.AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnEnable = false; });
        GameObject& ice = world.CreatePrototype("Ice", &ability.GetTransform());
        ice.AddComponent<BlizzardProjectile>([&](BlizzardProjectile& b) {
            b.damage = 10;
            b.speed = speed;
            b.radius = 1;
            b.height = height;
            b.effect = effect;
            b.shaking = {1, 10, 0.01f, 2};
        });
        ability.AddComponent<Blizzard>([&](Blizzard& b) {
            b.Title = "Blizzard";
            b.cooldown = cooldown;
            b.radius = kSquare;
            b.numberOfBlizzard = numberOfBlizzard;
        });
        return ability;
    }

    /// The projectiles resting in the pool, and every projectile there is (resting or falling).
    static int Resting(const Blizzard& blizzard) { return blizzard.GetTransform().ChildCount() - 1; }
    std::vector<BlizzardProjectile*> Falling() const {
        std::vector<BlizzardProjectile*> falling = world.FindObjectsOfType<BlizzardProjectile>();
        std::erase_if(falling,
                      [](const BlizzardProjectile* p) { return p->GetTransform().Parent() != nullptr; });
        return falling;
    }
};

TEST(BlizzardTest, ThePoolIsToppedUpToTheNumberLessTheFirstChildAndTheTemplate) {
    struct Case {
        int numberOfBlizzard;
        int projectiles;
    };
    // k = children + 1 = 3 at creation: up to 3 no clone; 5 gives 3 projectiles, not 5.
    const Case cases[] = {{1, 1}, {3, 1}, {4, 2}, {5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "numberOfBlizzard " << c.numberOfBlizzard);
        BlizzardScene scene;
        Blizzard& blizzard = scene.Pick<Blizzard>(scene.Prototype(c.numberOfBlizzard));
        EXPECT_EQ(BlizzardScene::Resting(blizzard), c.projectiles);
        // Every one of them rests: hidden, with the impact effect still first.
        for (int i = 1; i < blizzard.GetTransform().ChildCount(); ++i) {
            EXPECT_FALSE(blizzard.GetTransform().Child(i).Object().ActiveSelf()) << "child " << i;
        }
        EXPECT_TRUE(blizzard.GetTransform().Child(0).Object().GetComponent<ParticleSystem>());
    }
}

TEST(BlizzardTest, UpgradesAndTheFirstVariantGrowTheNumberByTruncatedSharesOfTheStart) {
    struct Case {
        int start;
        int afterUpgrade;
        int afterEvolution;
    };
    // 4: trunc(0.8) = 0 per upgrade, trunc(2) = 2; 5: trunc(1) = 1, trunc(2.5) = 2.
    const Case cases[] = {{4, 4, 6}, {5, 6, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start);
        BlizzardScene scene;
        Blizzard& blizzard = scene.Pick<Blizzard>(scene.Prototype(c.start));
        const int before = BlizzardScene::Resting(blizzard);
        blizzard.Upgrade();
        EXPECT_EQ(blizzard.numberOfBlizzard, c.afterUpgrade);
        EXPECT_EQ(BlizzardScene::Resting(blizzard), before + c.afterUpgrade - c.start);
        blizzard.Evolution(0);
        EXPECT_EQ(blizzard.numberOfBlizzard, c.afterEvolution);
        EXPECT_EQ(BlizzardScene::Resting(blizzard), before + c.afterEvolution - c.start);
    }
}

TEST(BlizzardTest, UpgradesRaiseTheDamageOfRestingProjectilesAndTheClonesCarryIt) {
    BlizzardScene scene;
    Blizzard& blizzard = scene.Pick<Blizzard>(scene.Prototype(5));
    blizzard.Upgrade();     // +0.1 of 10 on each, then one clone of the raised template
    blizzard.Evolution(2);  // +0.5 of 10 on each
    const Transform& pool = blizzard.GetTransform();
    ASSERT_EQ(pool.ChildCount(), 5);
    for (int i = 1; i < pool.ChildCount(); ++i) {
        EXPECT_FLOAT_EQ(pool.Child(i).Object().GetComponent<BlizzardProjectile>()->damage, 16)
            << "child " << i;
    }
}

TEST(BlizzardTest, AVolleyDropsOnlyTheRestingProjectilesApartAndAnEmptyOneStillRestartsTheTimer) {
    BlizzardScene scene;
    // 1.5 s of falling: a volley at 1 s and none at 2 s, when all of them are still falling.
    Blizzard& blizzard = scene.Pick<Blizzard>(scene.Prototype(5, 1, 2, 3));
    blizzard.Upgrade();  // a clone made from the resting template falls as well
    ASSERT_EQ(BlizzardScene::Resting(blizzard), 4);
    scene.Run(1);
    EXPECT_TRUE(scene.Falling().empty());
    scene.Frames(1);  // the volley: the first projectile at once, the next ones 0.05 s apart
    ASSERT_EQ(scene.Falling().size(), 1u);
    const Vec2 centre = CompanionScene::Position(scene.mage.Object());
    const Vec2 start = CompanionScene::Position(scene.Falling()[0]->Object());
    EXPECT_LE(std::abs(start.x - centre.x), kSquare);
    EXPECT_LE(std::abs(start.y - 3 - centre.y), kSquare + 0.1f);  // appears 3 above its point
    scene.Frames(2);
    EXPECT_EQ(scene.Falling().size(), 1u);
    scene.Frames(1);
    EXPECT_EQ(scene.Falling().size(), 2u);
    scene.Run(0.2);
    EXPECT_EQ(scene.Falling().size(), 4u);
    EXPECT_EQ(BlizzardScene::Resting(blizzard), 0);
    // They land round 2.5 s to 2.7 s and rest until the volley at 3 s.
    scene.Run(1.76);
    EXPECT_TRUE(scene.Falling().empty());
    EXPECT_EQ(BlizzardScene::Resting(blizzard), 4);
    scene.Run(0.06);
    EXPECT_EQ(scene.Falling().size(), 1u);
}

TEST(BlizzardTest, AnImpactFreezesThenDamagesEveryEnemyInItsRadiusWithEffectSoundAndShake) {
    BlizzardScene scene;
    Blizzard& blizzard = scene.Pick<Blizzard>(scene.Prototype(3));
    // Both within the impact's reach wherever in the ability's tiny square the ice lands, and
    // clear of the mage.
    blizzard.radius = 0.01f;
    auto& weak = scene.Spawn<FreezeWitness>({0.8f, 0}, 10, 0, 0, 1);  // killed by the impact
    auto& strong = scene.Spawn<FreezeWitness>({-0.8f, 0}, 100, 0, 0, 1);
    scene.Run(1.02);
    scene.Run(0.4);  // 4 at 20 per second
    EXPECT_TRUE(weak.frozenWhenHit);
    EXPECT_FALSE(weak.Object().ActiveSelf());
    EXPECT_TRUE(strong.frozenWhenHit);
    EXPECT_TRUE(strong._freeze);
    EXPECT_FLOAT_EQ(strong.Value, 90);
    EXPECT_EQ(blizzard.GetComponent<AudioSource>()->OneShotCount(), 1);
    EXPECT_GE(scene.Shake().PlayingCount(), 1);
    const ParticleSystem& effect = *blizzard.GetTransform().Child(0).Object().GetComponent<ParticleSystem>();
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_TRUE(Near(Vec2(effect.GetTransform().Position()), {0, 0}, 0.45f));  // within a frame's fall
    // Back to rest as the last child.
    ASSERT_TRUE(scene.Falling().empty());
    EXPECT_EQ(BlizzardScene::Resting(blizzard), 1);
}

TEST(BlizzardTest, WhileTheRunIsPausedFallingProjectilesHangAndNoVolleyComes) {
    BlizzardScene scene;
    Blizzard& blizzard = scene.Pick<Blizzard>(scene.Prototype(4, 1, 1, 5));
    scene.Run(1.1);
    const std::vector<BlizzardProjectile*> falling = scene.Falling();
    ASSERT_EQ(falling.size(), 2u);
    const Vec2 hanging = CompanionScene::Position(falling[0]->Object());
    scene.world.SetTimeScale(0);
    scene.Run(3);
    EXPECT_TRUE(Near(CompanionScene::Position(falling[0]->Object()), hanging));
    EXPECT_EQ(scene.Falling().size(), 2u);
    EXPECT_EQ(BlizzardScene::Resting(blizzard), 0);
}

}  // namespace
}  // namespace rw::test
