/*
 * Checks damage, healing, the hit flash, the health bar and death on an ordinary owner, that is,
 * one that is destroyed when it dies. HealthScene gives that owner a sprite, a bar and a death
 * effect; the tests change its health and then step frames, because the flash, the destruction and
 * the effect's removal take place over game time. The last test repeats the basics on an owner
 * without those parts.
 */
#include "run/Health.hpp"

#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

// Declaration order matters: Health is added once the sprite is there, and `bar` dereferences the
// pointer that is filled in while Make runs.
struct HealthScene : RunScene {
    GameObject& owner = Object("Owner", {2, 3});
    SpriteRenderer& sprite = owner.AddComponent<SpriteRenderer>(
        [](SpriteRenderer& r) { r.material = std::make_shared<Material>("Default"); });
    Health& health = Make();
    ParticleSystem& effect = AddDeathEffect(owner, health);
    AnimationPlayer& bar = *health._healthbar;

    Health& Make() {
        Health& h = owner.AddComponent<Health>([](Health& x) { x.Value = 10; });
        AddHealthbar(owner, h);
        return h;
    }
    float Bar() const { return bar.NormalizedTime("Healthbar"); }
    bool White() const { return sprite.material && sprite.material->Name() == "White"; }
};

TEST(HealthTest, CreationTakesTheStartingHealthAsMaximumAndTheMaterials) {
    HealthScene scene;
    EXPECT_EQ(scene.health._maxHealth, 10);
    ASSERT_TRUE(scene.health._materialWhite);
    EXPECT_EQ(scene.health._materialWhite->Name(), "White");
    EXPECT_EQ(scene.health._materialDefault, scene.sprite.material);
}

TEST(HealthTest, AHitEqualToTheRemainingHealthKillsWithoutFlashOrBar) {
    HealthScene scene;
    // An arbitrary mark: if the fatal hit updated the bar, 0.75 would change.
    scene.bar.SetNormalizedTime("Healthbar", 0.75f);
    scene.health.TakeDamage(10);
    EXPECT_FALSE(scene.White());
    EXPECT_EQ(scene.Bar(), 0.75f);

    // A Ref turns false once its object is destroyed, so it can be tested after the frame in which
    // a plain reference to the owner would dangle.
    Ref<GameObject> owner = scene.owner;
    Ref<GameObject> effect = scene.effect.Object();
    scene.Frames(1);
    EXPECT_FALSE(owner);
    // The death effect stays where the owner died, shown, for five seconds of game time.
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_TRUE(effect->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_EQ(RunScene::Position(*effect), Vec2(2, 3));
    // With the frame above this makes 4.92 s, and the next step 5.12 s, one on each side of the
    // five-second limit.
    scene.Seconds(4.9);
    EXPECT_TRUE(effect);
    scene.Seconds(0.2);
    EXPECT_FALSE(effect);
}

TEST(HealthTest, AHitThatLeavesHealthShowsTheFractionAndFlashesForATenth) {
    HealthScene scene;
    scene.health.TakeDamage(6);
    EXPECT_EQ(scene.health.Value, 4);
    EXPECT_FLOAT_EQ(scene.Bar(), 0.4f);
    EXPECT_TRUE(scene.White());

    // A second flash starting mid-way ends when the first one restores the material.
    scene.Frames(3);
    scene.health.TakeDamage(1);
    // Six frames make 0.12 s since the first hit, past its tenth of a second, but only 0.06 s
    // since the second, whose own flash would otherwise still be showing.
    scene.Frames(3);
    EXPECT_FALSE(scene.White());
    EXPECT_EQ(scene.sprite.material, scene.health._materialDefault);
    scene.Frames(3);
    EXPECT_FALSE(scene.White());
    // The bar holds its frame: its clip does not run on.
    EXPECT_FLOAT_EQ(scene.Bar(), 0.3f);
}

TEST(HealthTest, FlashStandsStillWhileTheRunIsStopped) {
    HealthScene scene;
    scene.health.TakeDamage(1);
    scene.world.SetTimeScale(0);
    // 30 frames are 0.6 s of real time, six times the flash's length, yet no game time passes.
    scene.Frames(30);
    EXPECT_TRUE(scene.White());
    scene.world.SetTimeScale(1);
    scene.Frames(6);
    EXPECT_FALSE(scene.White());
}

// A heal adds a fixed amount plus a percentage of the maximum: 50 + 50% of 200 = 150. A heal of
// -500 stops at 0 and leaves the owner alive, since death comes from TakeDamage.
TEST(HealthTest, HealsClampToTheMaximumAndNeverKill) {
    const struct {
        float maxHealth, value, heal, percentage, expected;
    } cases[] = {
        {100, 50, 1000, 0, 100},
        {200, 50, 0, 50, 150},
        {100, 30, 0, 0, 30},
        {100, 30, -500, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heal << " + " << c.percentage << "% of " << c.maxHealth);
        HealthScene scene;
        scene.health._maxHealth = c.maxHealth;
        scene.health.Value = c.value;
        scene.health.Heal(c.heal, c.percentage);
        EXPECT_EQ(scene.health.Value, c.expected);
        EXPECT_FLOAT_EQ(scene.Bar(), c.expected / c.maxHealth);
        scene.Frames(1);
        EXPECT_TRUE(scene.owner.ActiveSelf());
        EXPECT_FALSE(scene.owner.IsDestroying());
    }
}

TEST(HealthTest, BarShowsAFullOrEmptyBarOutsideTheRange) {
    HealthScene scene;
    // Against the maximum of 10 this would be 1.5 of a bar, and -3 below it a negative one.
    scene.health.Value = 15;
    scene.health.UpdateHealthbar();
    EXPECT_EQ(scene.Bar(), 1);
    scene.health.Value = -3;
    scene.health.UpdateHealthbar();
    EXPECT_EQ(scene.Bar(), 0);
}

TEST(HealthTest, BarStaysLevelWhenTheOwnerTurns) {
    HealthScene scene;
    for (const float angle : {30.0f, 75.0f, -120.0f}) {
        SCOPED_TRACE(angle);
        scene.owner.GetTransform().SetRotation(RotationZ(angle));
        scene.Frames(1);
        const Vec3 local = scene.bar.GetTransform().LocalEulerAngles();
        // The remainder folds whole turns away, so a local angle of 330 under an owner turned by
        // 30 counts as level.
        EXPECT_NEAR(std::remainder(local.z + angle, 360.0f), 0, 1e-3f);
        EXPECT_NEAR(std::remainder(scene.bar.GetTransform().EulerAngles().z, 360.0f), 0, 1e-3f);
    }
}

TEST(HealthTest, NoBarAndNoEffectStillHurtHealAndDie) {
    RunScene scene;
    GameObject& owner = scene.Object("Bare");
    Health& health = owner.AddComponent<Health>([](Health& h) { h.Value = 5; });
    health.TakeDamage(2);
    // 5 - 2 leaves 3, and 20% of the maximum 5 adds 1. The next hit of 4 then takes exactly what
    // is left.
    health.Heal(0, 20);
    EXPECT_EQ(health.Value, 4);
    health.TakeDamage(4);
    Ref<GameObject> ref = owner;
    scene.Frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace rw::test
