/*
 * Fires copies of a bolt prototype into a small scene and checks how they fly, hit, time out and
 * sound. The fixture builds the camera, the sound template, the clips and then the bolt that
 * refers to them; Fire copies the bolt, and running frames lets it move and touch enemies. Since a
 * shot destroys itself, the tests take Ref handles to it and its effects before the frames run and
 * ask those afterwards. The sound source is shared between shots through a static member, so it is
 * checked across scene loads as well.
 */
#include "combat/Projectile_1.hpp"

#include "platform/audio/AudioSource.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

/// Opens the shared sound source to the tests.
struct SharedSource : Projectile {
    static AudioSource* Get() { return audioSource.Get(); }
};

// Members are initialised in the order they are declared. Bolt() reads sound, shotSound and
// hitSound, and trail and hit read bolt, so moving bolt up would use members that are not yet set.
struct ShotScene : RunScene {
    GameObject& camera = MainCamera();
    GameObject& sound = SoundPrototype();
    AudioClipPtr hitSound = std::make_shared<AudioClip>(AudioClip{"Hit", 0.2f});
    AudioClipPtr shotSound = std::make_shared<AudioClip>(AudioClip{"Shot", 0.2f});
    GameObject& bolt = Bolt();
    ParticleSystem& trail = *bolt.GetComponent<Projectile>()->effectTrail;
    ParticleSystem& hit = *bolt.GetComponent<Projectile>()->effect;

    GameObject& SoundPrototype() {
        GameObject& prototype = world.CreatePrototype("ShotSound");
        prototype.AddComponent<AudioSource>();
        return prototype;
    }
    /// The bolt prototype: a kinematic body, a trigger circle, a trail and a hit effect.
    GameObject& Bolt() {
        GameObject& prototype = world.CreatePrototype("Bolt");
        prototype.AddComponent<Rigidbody>([](Rigidbody& rb) { rb.SetType(BodyType::Kinematic); });
        prototype.AddComponent<CircleCollider>([](CircleCollider& c) {
            c.SetRadius(0.2f);
            c.SetTrigger(true);
        });
        GameObject& trailObject = world.CreatePrototype("Trail", &prototype.GetTransform());
        auto& trailEffect =
            trailObject.AddComponent<ParticleSystem>([](ParticleSystem& p) { p.duration = 0.5f; });
        GameObject& hitObject = world.CreatePrototype("Hit", &prototype.GetTransform());
        auto& hitEffect = hitObject.AddComponent<ParticleSystem>([](ParticleSystem& p) {
            p.duration = 0.4f;
            p.playOnEnable = false;
        });
        prototype.AddComponent<Projectile_1>([&](Projectile_1& p) {
            p.speed = 5;
            p.damage = 3;
            p.delayedDestruction = 2;
            // Both effects are children of the prototype, so a copied bolt refers to its own
            // copies of them and not to the prototype's.
            p.effectTrail = trailEffect;
            p.effect = hitEffect;
            p.audioSourceTemplate = *sound.GetComponent<AudioSource>();
            p.spawnSound = shotSound;
            p.attackSound = hitSound;
            p.attackShaking = {2, 10, 0.05f, 0.2f};
        });
        return prototype;
    }
    Projectile& Fire(const Vec2& at, float angle) {
        return world.Instantiate(*bolt.GetComponent<Projectile>(), Vec3(at, 0), RotationZ(angle));
    }
    /// A target that dynamic bodies can touch: the bolt is kinematic, so the enemy moves.
    Health& Enemy(const Vec2& at, float health = 10, const std::string& name = "Enemy") {
        Health& target = Target(at, health, name);
        target.Object().AddComponent<Rigidbody>();
        return target;
    }
    int Shakes() const { return camera.GetComponent<CameraShake>()->PlayingCount(); }
};

TEST(ProjectileTest, FliesAlongItsOwnUpDirection) {
    ShotScene scene;
    Projectile& shot = scene.Fire({1, 1}, 90);  // up points left
    scene.Frames(50);                           // it starts before the first step, so every step flies it
    // Up turned by 90 degrees is (-1, 0), and 50 frames of 0.02 s at speed 5 cover 5 units, from x
    // = 1 to x = -4.
    EXPECT_NEAR(RunScene::Position(shot.Object()).x, 1 - 5.0f, 1e-3f);
    EXPECT_NEAR(RunScene::Position(shot.Object()).y, 1, 1e-3f);
}

TEST(ProjectileTest, HitsOnlyTheFirstEnemyAndLeavesItsEffectsBehind) {
    ShotScene scene;
    // Both enemies overlap the bolt where it starts, so two contacts compete. The sum checked
    // below holds whichever is reported first: 20 - 3 = 17.
    Health& first = scene.Enemy({0, 0.1f}, 10, "First");
    Health& second = scene.Enemy({0, -0.1f}, 10, "Second");
    Projectile& shot = scene.Fire({0, 0}, 0);
    Ref<GameObject> shotObject = shot.Object();
    Ref<GameObject> trail = scene.trail.Object();  // the prototype's; the copy's are looked up below
    ParticleSystem& copyTrail = *shot.effectTrail;
    ParticleSystem& copyHit = *shot.effect;
    Ref<GameObject> trailObject = copyTrail.Object();
    Ref<GameObject> hitObject = copyHit.Object();
    scene.Frames(2);

    EXPECT_EQ(first.Value + second.Value, 17);  // one hit of 3, on the first contact reported
    EXPECT_FALSE(shotObject);
    ASSERT_TRUE(trailObject);
    ASSERT_TRUE(hitObject);
    // A child would be destroyed along with the shot, so the effects have to be detached before it
    // goes.
    EXPECT_EQ(trailObject->GetTransform().Parent(), nullptr);
    EXPECT_EQ(hitObject->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(hitObject->GetComponent<ParticleSystem>()->IsEmitting());
    EXPECT_EQ(scene.Shakes(), 1);
    ASSERT_NE(SharedSource::Get(), nullptr);
    EXPECT_EQ(SharedSource::Get()->OneShotCount(), 2);  // spawn and hit

    // The effects finish where they were left, for their configured durations.
    scene.Seconds(0.5);
    EXPECT_FALSE(hitObject);
    EXPECT_FALSE(trailObject);
    EXPECT_TRUE(trail);  // the prototype is untouched
}

TEST(ProjectileTest, IgnoresWhatIsNotTaggedEnemy) {
    ShotScene scene;
    Health& mage = scene.Enemy({0, 0.5f}, 10, "NotAnEnemy");
    mage.Object().SetTag("Player");
    Projectile& shot = scene.Fire({0, 0}, 0);
    Ref<GameObject> ref = shot.Object();
    // 0.2 s at speed 5 carries the bolt 1 unit, right across the target's position at 0.5, so only
    // the tag can explain the missing hit.
    scene.Frames(10);
    EXPECT_EQ(mage.Value, 10);
    EXPECT_TRUE(ref);
}

TEST(ProjectileTest, TimedRemovalPlaysNoHitEffect) {
    ShotScene scene;
    Projectile& shot = scene.Fire({0, 0}, 0);
    Ref<GameObject> ref = shot.Object();
    Ref<GameObject> hitObject = shot.effect->Object();
    Ref<GameObject> trailObject = shot.effectTrail->Object();
    scene.Seconds(1.9);
    EXPECT_TRUE(ref);
    scene.Seconds(0.2);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(hitObject);
    // On a timed removal the effects stay children and go with the shot; nothing is detached to
    // play out.
    EXPECT_FALSE(trailObject);
    EXPECT_EQ(scene.Shakes(), 0);
}

TEST(ProjectileTest, OneSoundSourcePerSceneMadeAgainInTheNext) {
    ShotScene scene;
    scene.world.RegisterScene("Map_1", 1, [](World&) {});
    scene.world.LoadSceneNow("Map_1");
    scene.Fire({0, 0}, 0);
    scene.Fire({3, 0}, 0);
    scene.Frames(1);
    AudioSource* source = SharedSource::Get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->OneShotCount(), 2);
    // The template on the ShotSound prototype is not counted, so the one found is the source both
    // shots share.
    EXPECT_EQ(scene.world.FindObjectsOfType<AudioSource>().size(), 1u);

    scene.world.LoadSceneNow("Map_1");
    // Loading the scene again ends the old source. The static reads null until the next shot makes
    // a new one, whose count starts from zero.
    EXPECT_EQ(SharedSource::Get(), nullptr);
    scene.Fire({0, 0}, 0);
    scene.Frames(1);
    ASSERT_NE(SharedSource::Get(), nullptr);
    EXPECT_EQ(SharedSource::Get()->OneShotCount(), 1);
}

}  // namespace
}  // namespace rw::test
