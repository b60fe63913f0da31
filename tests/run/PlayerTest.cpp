/*
 * Checks the mage: movement from the joystick, automatic fire at the closest enemy, shields,
 * invulnerability, the damage vignette, and death followed by revival. MageScene creates the
 * objects the mage looks up or is given, then the mage; DeathScene adds the zoom animator and the
 * GameController that a death needs. Tests push the joystick, place targets or call the mage
 * directly, then step frames of 0.02 s and read its fields. Unlike other owners of health, the
 * mage is hidden rather than destroyed when it dies, so its state and its death effect must
 * survive until Revival.
 */
#include "run/Player.hpp"

#include "combat/Projectile_1.hpp"
#include "platform/audio/AudioSource.hpp"
#include "run/CameraZoom.hpp"
#include "run/GameController.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

// ClosestEnemy returns this in both coordinates when nobody is in range. As a power of two it is
// exact in a float, so tests can compare with equality.
constexpr float kSentinel = 2147483648.0f;

/// A scene with the joystick, the camera, the invulnerability indicator and a shot prototype
/// made before the mage, as the map scene has them when the mage is spawned.
struct MageScene : RunScene {
    VirtualJoystick& joystick = Joystick();
    GameObject& camera = MainCamera();
    AnimationPlayer& indicator = Indicator();
    GameObject& bolt = BoltPrototype();
    // The prototype is stored during creation, so `bolt` has to be declared above the mage.
    Player& mage = Mage({0, 0}, [&](Player& p) { p._projectile = bolt; });

    // The mage finds this object by its tag, so the tag must be set before the mage is created.
    AnimationPlayer& Indicator() {
        GameObject& object = Object("InvulnerabilityIndicator");
        object.SetTag("Invulnerability");
        auto& player = object.AddComponent<AnimationPlayer>();
        player.AddClip(AnimationClip("Invulnerability", 2));
        return player;
    }
    GameObject& BoltPrototype() {
        GameObject& prototype = world.CreatePrototype("Bolt");
        prototype.AddComponent<Projectile_1>();
        return prototype;
    }
    // The prototype is not expected in this list: the fire tests want it empty before the first
    // shot.
    std::vector<Projectile*> Shots() const { return world.FindObjectsOfType<Projectile>(); }
    Vec2 Velocity() const { return mage._rigidbody->Velocity(); }
    bool Running() const { return mage._animator->GetBool("Run"); }
    bool Flipped() const { return mage._spriteRenderer->flipX; }
    // Compares the material objects themselves, not their names.
    bool White() const { return mage._spriteRenderer->material == mage._materialWhite; }
};

TEST(PlayerTest, CreationFindsItsParts) {
    MageScene scene;
    EXPECT_EQ(scene.mage._joystick.Get(), &scene.joystick);
    EXPECT_EQ(scene.mage._invulnerabilityAnimation.Get(), &scene.indicator);
    EXPECT_EQ(scene.mage._vignette.Get(), scene.camera.GetComponent<Vignette>());
    EXPECT_TRUE(scene.mage._rigidbody);
    EXPECT_TRUE(scene.mage._animator);
    EXPECT_EQ(scene.mage._maxHealth, 100);
}

TEST(PlayerTest, AnyDeflectionMovesAtFullSpeed) {
    // The pushes range in length from about 0.05 to 1, and all of them must give speed 4. Only the
    // direction is taken from the stick.
    const Vec2 pushes[] = {{0.1f, 0}, {0, -0.5f}, {0.6f, 0.8f}, {-0.05f, 0.02f}};
    for (const Vec2 push : pushes) {
        SCOPED_TRACE(testing::Message() << push.x << ", " << push.y);
        MageScene scene;
        scene.Push(push);
        scene.Frames(1);
        EXPECT_NEAR(glm::length(scene.Velocity()), 4, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(scene.Velocity()), glm::normalize(push)), 1, 1e-5f);
        EXPECT_TRUE(scene.Running());
        scene.Frames(25);
        // 25 steps at speed 4 make 2 units. A step is 0.08 units, more than the tolerance, so the
        // first frame must set the velocity without yet moving the mage.
        EXPECT_NEAR(glm::length(RunScene::Position(scene.mage.Object())), 4 * 25 * RunScene::kFrame, 0.05f);
    }
}

TEST(PlayerTest, FacingFollowsTheHorizontalPushAndIsKeptAtRest) {
    MageScene scene;
    // A leftward part of only 0.05 is enough to flip the sprite, even in a mostly upward push.
    scene.Push(Vec2(-0.05f, 0.3f));
    scene.Frames(1);
    EXPECT_TRUE(scene.Flipped());

    scene.Push(std::nullopt);
    scene.Frames(1);
    EXPECT_EQ(scene.Velocity(), Vec2(0, 0));
    EXPECT_FALSE(scene.Running());
    EXPECT_TRUE(scene.Flipped());

    scene.Push(Vec2(0.3f, 0.1f));
    scene.Frames(1);
    EXPECT_FALSE(scene.Flipped());
    scene.Push(Vec2(0, 1));  // straight up: no horizontal value, the facing stays
    scene.Frames(1);
    EXPECT_FALSE(scene.Flipped());
}

TEST(PlayerTest, FireTimerUsesTheFastRechargeMultiplierAndDropsTheExcess) {
    MageScene scene;
    RunModifiers::RechargeMultiplier = 0.91f;
    scene.Target({2, 0});
    // 45 frames gather 0.90 s: not yet; the 46th (0.92 s) shoots.
    scene.Frames(45);
    EXPECT_TRUE(scene.Shots().empty());
    scene.Frames(1);
    EXPECT_EQ(scene.Shots().size(), 1u);
    EXPECT_EQ(scene.mage._myTime, 0);
    // From 0 again: the 0.01 s beyond 0.91 is not carried over.
    scene.Frames(45);
    // A carried 0.01 s would bring this frame to 0.91 s, the threshold itself.
    EXPECT_EQ(scene.Shots().size(), 1u);
    scene.Frames(1);
    EXPECT_EQ(scene.Shots().size(), 2u);
}

TEST(PlayerTest, WithoutAnEnemyInRangeTheTimerGrowsAndTheFirstToComeIsShotAtOnce) {
    MageScene scene;
    scene.Target({5.5f, 0});  // beyond _detectionRadius 5 (its circle reaches 5.2)
    scene.Frames(100);
    EXPECT_TRUE(scene.Shots().empty());
    // The timer is reset by a shot and not by reaching the recharge time, so it goes on to 100 ×
    // 0.02 = 2 s. That is why the next target is shot in its first frame.
    EXPECT_NEAR(scene.mage._myTime, 2, 1e-3f);

    scene.Target({3, 0});
    scene.Frames(1);
    EXPECT_EQ(scene.Shots().size(), 1u);
    EXPECT_EQ(scene.mage._myTime, 0);
}

TEST(PlayerTest, ShotsAreAimedAtTheTarget) {
    const struct {
        Vec2 target;
        // Zero points up, so a target to the right needs -90 and one up and to the left, at (-2,
        // 2), needs 45.
        float angle;  // about z, counter-clockwise
    } cases[] = {{{0, 3}, 0}, {{3, 0}, -90}, {{-3, 0}, 90}, {{0, -3}, -180}, {{-2, 2}, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.y);
        MageScene scene;
        // Away from the origin, aiming by the target's position instead of the offset from the
        // mage would give a wrong angle.
        scene.mage.GetTransform().SetPosition({1, 1, 0});
        scene.Target(c.target + Vec2(1, 1));
        scene.mage.Shoot();
        const auto shots = scene.Shots();
        ASSERT_EQ(shots.size(), 1u);
        const Transform& shot = shots[0]->GetTransform();
        EXPECT_EQ(shot.Position(), Vec3(1, 1, 0));
        // Euler angles may come back as 270 where -90 is expected; the remainder treats them as
        // equal.
        EXPECT_NEAR(std::remainder(shot.EulerAngles().z - c.angle, 360.0f), 0, 1e-3f);
        EXPECT_NEAR(glm::dot(Vec2(shot.Up()), glm::normalize(c.target)), 1, 1e-5f);
        // Without a parent the shot does not follow the mage's later moves.
        EXPECT_EQ(shot.Parent(), nullptr);
    }
}

TEST(PlayerTest, ClosestEnemyKeepsTheFirstListedOnATie) {
    MageScene scene;
    EXPECT_EQ(scene.mage.ClosestEnemy(), Vec2(kSentinel, kSentinel));

    scene.Target({7, 0}, 10, "Far");  // out of range
    GameObject& friendly = scene.Object("Friendly", {0.5f, 0});
    friendly.AddComponent<CircleCollider>();  // close, but not on the enemy layer
    EXPECT_EQ(scene.mage.ClosestEnemy(), Vec2(kSentinel, kSentinel));

    // All three are 2 units away, so only their order decides. "Closer" at (1, 1) is about 1.41
    // away and wins although it comes last.
    scene.Target({2, 0}, 10, "First");
    scene.Target({-2, 0}, 10, "Second");
    scene.Target({0, -2}, 10, "Third");
    EXPECT_EQ(scene.mage.ClosestEnemy(), Vec2(2, 0));

    scene.Target({1, 1}, 10, "Closer");
    EXPECT_EQ(scene.mage.ClosestEnemy(), Vec2(1, 1));
}

TEST(PlayerTest, ShieldChargesAbsorbWholeHitsWithoutVibrationOrHurtSound) {
    MageScene scene;
    AudioSource& hurt = scene.mage.Object().AddComponent<AudioSource>([](AudioSource& a) {
        a.clip = std::make_shared<AudioClip>(AudioClip{"Hurt", 0.2f});
    });
    scene.mage._hurtSound = hurt;
    // One charge takes one hit whatever its size: two hits of 30 use up both charges and leave
    // health at 100, and the third comes through in full.
    scene.mage.ShieldCharge = 2;
    scene.mage.TakeDamage(30);
    scene.mage.TakeDamage(30);
    EXPECT_EQ(scene.mage.ShieldCharge, 0);
    EXPECT_EQ(scene.mage.Value, 100);
    EXPECT_FALSE(scene.White());
    EXPECT_TRUE(scene.vibration.Recorded().empty());
    EXPECT_EQ(hurt.OneShotCount(), 0);

    scene.mage.TakeDamage(30);
    EXPECT_EQ(scene.mage.Value, 70);
    EXPECT_TRUE(scene.White());
    EXPECT_EQ(scene.vibration.Recorded(), std::vector<int>{50});
    EXPECT_EQ(hurt.OneShotCount(), 1);
}

TEST(PlayerTest, InvulnerabilityIgnoresASecondRequestAndEndsAtItsOwnTime) {
    MageScene scene;
    scene.mage.Invulnerability(3, true);
    EXPECT_TRUE(scene.mage._invulnerability);
    EXPECT_EQ(scene.mage.Speed, 6);
    EXPECT_EQ(scene.mage.Object().Layer(), kInvulnerableLayer);
    EXPECT_EQ(scene.mage._spriteRenderer->color, Color::White().WithAlpha(0.5f));
    EXPECT_TRUE(scene.indicator.IsPlaying("Invulnerability"));
    // The indicator's playback is stretched to the period: a third of the clip per second for 3 s,
    // whatever the clip's own length of 2.
    EXPECT_FLOAT_EQ(scene.indicator.NormalizedSpeed("Invulnerability"), 1.0f / 3);

    scene.Seconds(1);
    // Had this request replaced the first, the period would end at 2 s. It is still on at 2.9 s
    // and over at 3.1 s, as first asked.
    scene.mage.Invulnerability(1, true);
    EXPECT_FLOAT_EQ(scene.indicator.NormalizedSpeed("Invulnerability"), 1.0f / 3);
    scene.Seconds(1.9);
    EXPECT_TRUE(scene.mage._invulnerability);
    EXPECT_EQ(scene.mage.Speed, 6);

    scene.Seconds(0.2);
    EXPECT_FALSE(scene.mage._invulnerability);
    EXPECT_EQ(scene.mage.Speed, 4);
    EXPECT_EQ(scene.mage.Object().Layer(), kMageLayer);
    EXPECT_EQ(scene.mage._spriteRenderer->color, Color::White());
}

TEST(PlayerTest, ABaseSpeedSetDuringInvulnerabilityKeepsTheFactorAndOutlastsThePeriod) {
    MageScene scene;
    scene.mage.Invulnerability(1, false);
    EXPECT_FALSE(scene.indicator.IsPlaying());
    // BaseSpeed leaves out the period's factor of 1.5: Speed is 6 here and the base still 4.
    EXPECT_FLOAT_EQ(scene.mage.BaseSpeed(), 4);
    scene.mage.SetBaseSpeed(7);  // a Haste upgrade during the period
    EXPECT_FLOAT_EQ(scene.mage.Speed, 7 * 1.5f);
    scene.Seconds(1.1);
    // The end of the period must take the factor off the current base. Bringing back a speed saved
    // at the start would lose the upgrade and give 4.
    EXPECT_FLOAT_EQ(scene.mage.Speed, 7);
}

TEST(PlayerTest, VignetteMovesAFifthOfTheWayTowardTheMissingHealth) {
    MageScene scene;
    Vignette& vignette = *scene.camera.GetComponent<Vignette>();
    scene.mage.Value = 50;
    // Half the health is missing, so the goal is 0.5. From 0 a fifth of the gap gives 0.1, then
    // 0.1 + 0.4 / 5 = 0.18, then 0.18 + 0.32 / 5 = 0.244.
    for (const float expected : {0.1f, 0.18f, 0.244f}) {
        scene.Frames(1);
        EXPECT_NEAR(vignette.Falloff(), expected, 1e-5f);
    }
    scene.Frames(100);
    EXPECT_NEAR(vignette.Falloff(), 0.5f, 1e-4f);
}

/// The mage's end: a zoom object whose animator leaves "Normal" on "ZoomOut", and the controller.
struct DeathScene : MageScene {
    GameObject& gameOver = Object("GameOver");
    GameController& controller =
        Object("GameController").AddComponent<GameController>([&](GameController& c) {
            c._gameOverPanel = gameOver;
        });
    Animator& zoom = ZoomObject();

    DeathScene() {
        gameOver.SetActive(false);
        // Moved off the origin so that the checks on the effect's and the revived mage's place
        // mean something.
        mage.GetTransform().SetPosition({1, 2, 0});
    }
    Animator& ZoomObject() {
        GameObject& object = Object("Zoom");
        Animator& animator = object.AddComponent<Animator>([](Animator& a) {
            AnimatorController controller;
            controller.AddTrigger("ZoomOut");
            controller.AddTrigger("ZoomIn");
            const int normal = controller.AddState("Normal", AnimationClip("Normal", 1));
            const int out = controller.AddState("Out", AnimationClip("Out", 1));
            controller.AddTransition(normal, out).WhenTrigger("ZoomOut");
            controller.AddTransition(out, normal).WhenTrigger("ZoomIn");
            a.SetController(std::move(controller));
        });
        object.AddComponent<CameraZoom>();
        return animator;
    }
};

TEST(PlayerTest, DeathZoomsOutHidesLeavesTheEffectAndStopsTheRunThreeSecondsLater) {
    DeathScene scene;
    // Held by reference from the start, because death takes the effect out from under the mage.
    ParticleSystem& effect = *scene.mage._effectDeath;
    scene.mage.TakeDamage(100);
    EXPECT_FALSE(scene.mage.Object().ActiveSelf());
    EXPECT_EQ(effect.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(effect.Object().ActiveInHierarchy());
    EXPECT_EQ(RunScene::Position(effect.Object()), Vec2(1, 2));
    // The trigger set by the death is acted on when the animator next updates, hence one frame.
    scene.Frames(1);
    EXPECT_TRUE(scene.zoom.IsInState("Out"));

    scene.Seconds(2.9);
    EXPECT_EQ(scene.world.Time().TimeScale(), 1);
    EXPECT_FALSE(scene.gameOver.ActiveSelf());
    scene.Seconds(0.2);
    EXPECT_EQ(scene.world.Time().TimeScale(), 0);
    EXPECT_TRUE(scene.gameOver.ActiveSelf());
    // The effect is the mage's: it waits for a revival instead of being destroyed.
    scene.world.SetTimeScale(1);
    // Twice the five seconds after which an ordinary owner's effect is gone. The scale had to go
    // back to 1 first, since that countdown runs in game time.
    scene.Seconds(10);
    EXPECT_TRUE(scene.mage._effectDeath);
}

TEST(PlayerTest, RevivalRestoresHealthBarMaterialEffectAndVisibility) {
    DeathScene scene;
    ParticleSystem& effect = *scene.mage._effectDeath;
    scene.mage.Invulnerability(3, true);
    // Invulnerability does not stop a direct TakeDamage: 40 and 60 together use up the 100. With
    // no frame between them the flash never ends, so the hidden mage keeps the white material
    // until Revival restores it.
    scene.mage.TakeDamage(40);  // flashing when the fatal hit comes
    scene.mage.TakeDamage(60);
    ASSERT_FALSE(scene.mage.Object().ActiveSelf());
    EXPECT_TRUE(scene.White());
    scene.Seconds(3.1);

    // No frame runs between this call and the checks, so Revival has to restore everything by
    // itself and at once.
    scene.mage.Revival();
    EXPECT_TRUE(scene.mage.Object().ActiveSelf());
    EXPECT_EQ(scene.mage.Value, 100);
    EXPECT_EQ(scene.mage._healthbar->NormalizedTime("Healthbar"), 1);
    EXPECT_EQ(scene.mage._spriteRenderer->material, scene.mage._materialDefault);
    EXPECT_EQ(effect.GetTransform().Parent(), &scene.mage.GetTransform());
    EXPECT_EQ(effect.GetTransform().Position(), scene.mage.GetTransform().Position());
    EXPECT_FALSE(effect.Object().ActiveSelf());
    EXPECT_EQ(RunScene::Position(scene.mage.Object()), Vec2(1, 2));

    // The period that death cut short is over, and the revival's own one can start.
    EXPECT_EQ(scene.mage.Speed, 4);
    EXPECT_EQ(scene.mage.Object().Layer(), kMageLayer);
    EXPECT_EQ(scene.mage._spriteRenderer->color, Color::White());
    // A request during a running period is ignored, so reaching 6 again shows that the old period
    // was really cleared.
    scene.mage.Invulnerability(3, true);
    EXPECT_EQ(scene.mage.Speed, 6);

    // Dying again after the revival leaves the effect behind again.
    scene.mage.TakeDamage(1000);
    EXPECT_EQ(effect.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(effect.Object().ActiveSelf());
}

TEST(PlayerTest, AbilityAndHealPlayTheirEffects) {
    MageScene scene;
    // With playOnEnable off, the effects emit only when called for, and each call must start its
    // own and leave the other alone.
    auto& ability = scene.Object("AbilityEffect", {0, 0}, &scene.mage.GetTransform())
                        .AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnEnable = false; });
    auto& heal = scene.Object("HealEffect", {0, 0}, &scene.mage.GetTransform())
                     .AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnEnable = false; });
    scene.mage._abilityEffect = ability;
    scene.mage._healEffect = heal;
    scene.mage.Ability();
    EXPECT_TRUE(ability.IsEmitting());
    EXPECT_FALSE(heal.IsEmitting());
    scene.mage.HealEffect();
    EXPECT_TRUE(heal.IsEmitting());
}

}  // namespace
}  // namespace rw::test
