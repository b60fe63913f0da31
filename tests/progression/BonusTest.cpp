#include "progression/Bonus.hpp"

#include "platform/audio/AudioSource.hpp"
#include "progression/BonusEXP.hpp"
#include "progression/BonusHP.hpp"
#include "progression/BonusSpawner.hpp"
#include "progression/ProgressionScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

constexpr float kCircle = 8;
constexpr float kMinRadius = 6;

/// Pick-ups as the map lays them: a circle of kCircle round the mage that keeps `gems`
/// experience pick-ups (3 experience each) and `potions` health pick-ups (20 health each)
/// beyond kMinRadius, beside a bar that needs 100 experience.
content::ProgressionSettings PickupTuning(int gems, int potions) {
    content::ProgressionSettings settings = TestProgression();
    settings._startExperience = 100;
    settings._increase = 0;
    settings._minRadius = kMinRadius;
    settings.spawnRadius = kCircle;
    settings.experienceQuantity = gems;
    settings.experience = 3;
    settings.healthQuantity = potions;
    settings._recovery = 20;
    return settings;
}

/// The mage at the origin with a heal effect, and the pick-ups round it.
struct PickupScene : ProgressionScene {
    ParticleSystem& healEffect = HealEffect();
    Experience& bar = *experience;
    BonusSpawner* spawner = world.FindObjectOfType<BonusSpawner>();

    PickupScene(int gems, int potions) : ProgressionScene(10, PickupTuning(gems, potions)) {
        Frames(1);  // the spawner's first run places them
    }

    ParticleSystem& HealEffect() {
        GameObject& effect = Object("HealEffect", {0, 0}, &mage.GetTransform());
        ParticleSystem& particles = effect.AddComponent<ParticleSystem>([](ParticleSystem& p) {
            p.playOnEnable = false;
            p.duration = 0.5f;
        });
        mage._healEffect = particles;
        return particles;
    }
    std::vector<Bonus*> Pickups() const { return world.FindObjectsOfType<Bonus>(); }
    Bonus& First() const { return *Pickups().front(); }
    /// Puts `bonus` onto the mage (or wherever asked) and lets physics notice.
    void Touch(Bonus& bonus, const Vec2& at = {0, 0}) {
        bonus.GetTransform().SetPosition(Vec3(at, 0));
        Frames(1);
    }
    float DistanceFromMage(const Bonus& bonus) const {
        return glm::distance(Position(bonus.Object()), Position(mage.Object()));
    }
};

TEST(BonusTest, PlacesLieBetweenTheLeastDistanceAndTheCircleRoundTheMage) {
    PickupScene scene(20, 5);
    ASSERT_EQ(scene.Pickups().size(), 25u);
    for (const Bonus* bonus : scene.Pickups()) {
        EXPECT_GE(scene.DistanceFromMage(*bonus), BonusSpawner::kStartDistance - 1e-4f);
        EXPECT_LE(scene.DistanceFromMage(*bonus), kCircle + 1e-4f);
        EXPECT_EQ(bonus->GetTransform().Parent(), &scene.spawner->GetTransform());
    }
    scene.mage.GetTransform().SetPosition({3, -4, 0});
    float nearest = kCircle;
    float farthest = 0;
    for (int n = 0; n < 2000; ++n) {
        const float later = glm::distance(scene.spawner->GetNewBonusPosition(false), Vec2(3, -4));
        const float first = glm::distance(scene.spawner->GetNewBonusPosition(true), Vec2(3, -4));
        ASSERT_GE(later, kMinRadius - 1e-4f);
        ASSERT_LE(later, kCircle + 1e-4f);
        ASSERT_GE(first, BonusSpawner::kStartDistance - 1e-4f);
        nearest = std::min(nearest, later);
        farthest = std::max(farthest, later);
    }
    // The whole ring is used, not one distance.
    EXPECT_LT(nearest, kMinRadius + 0.1f);
    EXPECT_GT(farthest, kCircle - 0.1f);
}

TEST(BonusTest, AnExperiencePickupAddsItsExperienceAndJumpsAway) {
    PickupScene scene(1, 0);
    scene.bar.Multiplier = 2;
    Bonus& gem = scene.First();
    scene.Touch(gem);
    EXPECT_FLOAT_EQ(scene.bar._experience, 6);
    EXPECT_EQ(gem.audioSource->PlayCount(), 1);
    EXPECT_GE(scene.DistanceFromMage(gem), kMinRadius - 1e-4f);
    scene.Frames(5);
    EXPECT_FLOAT_EQ(scene.bar._experience, 6);  // collected once
}

TEST(BonusTest, AHealthPickupHealsAndAtFullHealthStillSoundsAndShines) {
    for (const float health : {100.0f, 50.0f, 90.0f}) {
        SCOPED_TRACE(health);
        PickupScene scene(0, 1);
        scene.mage.Value = health;
        Bonus& potion = scene.First();
        scene.Touch(potion);
        EXPECT_FLOAT_EQ(scene.mage.Value, std::min(100.0f, health + 20));
        EXPECT_EQ(potion.audioSource->PlayCount(), 1);
        EXPECT_TRUE(scene.healEffect.IsPlaying());
        EXPECT_GE(scene.DistanceFromMage(potion), kMinRadius - 1e-4f);
    }
}

TEST(BonusTest, TheMagnetsReachHealsTheMageItBelongsTo) {
    PickupScene scene(1, 1);
    scene.mage.Value = 50;
    // A reach on a child of the mage, tagged as the mage but carrying no Player of its own.
    GameObject& reach = scene.Object("Magnet", {0, 0}, &scene.mage.GetTransform());
    reach.SetTag("Player");
    reach.AddComponent<CircleCollider>([](CircleCollider& c) {
        c.SetRadius(2);
        c.SetTrigger(true);
    });
    for (Bonus* bonus : scene.Pickups()) scene.Touch(*bonus, {1.5f, 0});
    EXPECT_FLOAT_EQ(scene.mage.Value, 70);
    EXPECT_FLOAT_EQ(scene.bar._experience, 3);
    EXPECT_TRUE(scene.healEffect.IsPlaying());
}

TEST(BonusTest, TouchingTheMageAndItsReachInOneStepCollectsOnce) {
    PickupScene scene(1, 0);
    GameObject& reach = scene.Object("Magnet", {0, 0}, &scene.mage.GetTransform());
    reach.SetTag("Player");
    reach.AddComponent<CircleCollider>([](CircleCollider& c) {
        c.SetRadius(2);
        c.SetTrigger(true);
    });
    scene.Touch(scene.First());
    EXPECT_FLOAT_EQ(scene.bar._experience, 3);
}

TEST(BonusTest, OtherCollidersAreIgnored) {
    PickupScene scene(1, 0);
    // An enemy on the move: its body, unlike a resting one, meets the pick-up's static body.
    Health& target = scene.Target({4, 4});
    target.Object().AddComponent<Rigidbody>();
    Bonus& gem = scene.First();
    scene.Touch(gem, {4, 4});
    EXPECT_FLOAT_EQ(scene.bar._experience, 0);
    EXPECT_EQ(RunScene::Position(gem.Object()), Vec2(4, 4));
    EXPECT_TRUE(target.Object().ActiveSelf());
}

TEST(BonusTest, WalkingAwayBringsThePickupsBackRoundTheMage) {
    PickupScene scene(10, 3);
    const Vec2 far(40, -25);
    scene.mage.GetTransform().SetPosition(Vec3(far, 0));
    scene.Frames(3);
    for (const Bonus* bonus : scene.Pickups()) {
        EXPECT_GE(scene.DistanceFromMage(*bonus), kMinRadius - 1e-3f);
        EXPECT_LE(scene.DistanceFromMage(*bonus), kCircle + 1e-3f);
    }
    EXPECT_FLOAT_EQ(scene.bar._experience, 0);  // leaving is not collecting
}

}  // namespace
}  // namespace rw::test
