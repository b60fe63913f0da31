/*
 * Runs each kind of shot against enemies and checks what sets it apart: a blast around the hit, a
 * split into pieces, piercing, and spinning in place, along with an object that ends itself after
 * a set time. Shot builds a prototype with common settings and lets the test adjust them last,
 * Fire copies it into the world, and running frames brings about the contacts. Results are read
 * mainly from enemy health, where a hit costs 3, and from the counts of camera shakes and one-shot
 * sounds.
 */
#include "combat/Projectile_1.hpp"
#include "combat/Projectile_2.hpp"
#include "combat/Projectile_3.hpp"
#include "combat/Projectile_4.hpp"
#include "combat/Projectile_5.hpp"
#include "combat/RemovalDelay.hpp"
#include "platform/audio/AudioSource.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rw::test {
namespace {

/// Opens the shared sound source to the tests.
struct SharedSource : Projectile {
    static AudioSource* Get() { return audioSource.Get(); }
};

/// Shot prototypes of each variant (a kinematic body and a trigger circle of 0.2), and enemies
/// that can touch them (dynamic, so the kinematic shots meet them).
struct VariantScene : RunScene {
    GameObject& camera = MainCamera();
    GameObject& sound = SoundPrototype();
    AudioClipPtr hitSound = std::make_shared<AudioClip>(AudioClip{"Hit", 0.2f});

    GameObject& SoundPrototype() {
        GameObject& prototype = world.CreatePrototype("ShotSound");
        prototype.AddComponent<AudioSource>();
        return prototype;
    }

    template <class T, class Configure>
    GameObject& Shot(const std::string& name, Configure&& configure, float radius = 0.2f) {
        GameObject& prototype = world.CreatePrototype(name);
        prototype.AddComponent<Rigidbody>([](Rigidbody& rb) { rb.SetType(BodyType::Kinematic); });
        prototype.AddComponent<CircleCollider>([&](CircleCollider& c) {
            c.SetRadius(radius);
            c.SetTrigger(true);
        });
        GameObject& hitObject = world.CreatePrototype("Hit", &prototype.GetTransform());
        auto& hitEffect = hitObject.AddComponent<ParticleSystem>([](ParticleSystem& p) {
            p.duration = 0.4f;
            p.playOnEnable = false;
        });
        prototype.AddComponent<T>([&](T& p) {
            p.speed = 5;
            p.damage = 3;
            p.delayedDestruction = 2;
            p.effect = hitEffect;
            p.audioSourceTemplate = *sound.GetComponent<AudioSource>();
            p.attackSound = hitSound;
            p.attackShaking = {2, 10, 0.05f, 0.2f};
            // Runs after the common values, so a test can override them, as the split's pieces do
            // with speed 0. No spawn sound is set here, so Sounds() counts hits unless a test adds
            // one.
            configure(p);
        });
        return prototype;
    }

    GameObject& Fire(const GameObject& prototype, const Vec2& at, float angle = 0) {
        return world.Instantiate(prototype, Vec3(at, 0), RotationZ(angle));
    }
    Health& Enemy(const Vec2& at, float health = 100, const std::string& name = "Enemy") {
        Health& target = Target(at, health, name);
        target.Object().AddComponent<Rigidbody>();
        return target;
    }
    int Shakes() const { return camera.GetComponent<CameraShake>()->PlayingCount(); }
    int Sounds() const { return SharedSource::Get() ? SharedSource::Get()->OneShotCount() : 0; }
};

TEST(ProjectileVariantsTest, TheBlastSparesTheDirectHitAndHitsEachColliderInItsRadiusOnce) {
    VariantScene scene;
    GameObject& blast = scene.Shot<Projectile_2>("Blast", [](Projectile_2& p) {
        p.radius = 1.5f;
        p.enemies = MaskOf(kEnemyLayer);
    });
    // The blast reaches 1.5 from the hit near the origin. Near is about 1.17 away and TwoCircles
    // about 1.08, so both are inside; OtherLayer is closer still at 0.71, and the layer mask is
    // what spares it.
    Health& direct = scene.Enemy({0, 0.3f}, 100, "Direct");
    Health& near = scene.Enemy({1, 0.6f}, 100, "Near");
    Health& twoCircles = scene.Enemy({-0.9f, 0.6f}, 100, "TwoCircles");
    twoCircles.Object().AddComponent<CircleCollider>([](CircleCollider& c) { c.SetRadius(0.2f); });
    Health& far = scene.Enemy({4, 0.3f}, 100, "Far");
    Health& otherLayer = scene.Enemy({0.5f, -0.5f}, 100, "OtherLayer");
    otherLayer.Object().SetLayer(kMageLayer);
    scene.Fire(blast, {0, 0});
    scene.Frames(1);

    EXPECT_EQ(direct.Value, 97);
    EXPECT_EQ(near.Value, 97);
    // The blast counts colliders, not enemies: two circles in reach take 3 each, so 100 - 6 = 94.
    EXPECT_EQ(twoCircles.Value, 94);
    EXPECT_EQ(far.Value, 100);
    EXPECT_EQ(otherLayer.Value, 100);
    EXPECT_EQ(scene.Shakes(), 1);  // only the direct hit shakes and sounds
    EXPECT_EQ(scene.Sounds(), 1);
}

TEST(ProjectileVariantsTest, TheSplitMakesItsPiecesAtAbsoluteAnglesAndATimedRemovalDoesNotSplit) {
    struct Case {
        int quantity;
        float offset;
        std::vector<float> angles;
    };
    // Piece i points at offset + i × 360 / quantity: four from 45 go 45, 135, 225, 315. The shot's
    // own heading of -90 does not enter, and a quantity of 0 makes no pieces.
    const Case cases[] = {{4, 45, {45, 135, 225, 315}}, {3, 0, {0, 120, 240}}, {0, 45, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quantity << " pieces");
        VariantScene scene;
        GameObject& piece = scene.Shot<Projectile_1>("Piece", [](Projectile_1& p) { p.speed = 0; });
        piece.SetTag("Piece");
        GameObject& split = scene.Shot<Projectile_5>("Split", [&](Projectile_5& p) {
            p._part = piece;
            p._quantity = c.quantity;
            p._angleOffset = c.offset;
        });
        scene.Enemy({0.3f, 0}, 100);
        scene.Fire(split, {0, 0}, -90);  // heading right, into the enemy
        scene.Frames(1);
        // The prototype carries the tag too but is not found, or the case with no pieces would
        // fail.
        const std::vector<GameObject*> pieces = scene.world.FindAllWithTag("Piece");
        ASSERT_EQ(pieces.size(), c.angles.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const float z = pieces[i]->GetTransform().EulerAngles().z;
            // An angle of 225 may also be given as -135; adding 360 and taking the remainder
            // brings both to 225.
            EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), c.angles[i], 1e-3f);
            // One frame at speed 5 moves a shot 0.1, and the tolerance lets a piece lie anywhere
            // up to 0.21 from the origin.
            EXPECT_NEAR(glm::length(RunScene::Position(*pieces[i])), 0.1f, 0.11f);  // where the shot hit
        }
    }

    VariantScene scene;
    GameObject& piece = scene.Shot<Projectile_1>("Piece", [](Projectile_1&) {});
    piece.SetTag("Piece");
    GameObject& split = scene.Shot<Projectile_5>("Split", [&](Projectile_5& p) {
        p._part = piece;
        p._quantity = 4;
    });
    GameObject& shot = scene.Fire(split, {0, 0});
    // Taken before the run, because the shot is gone after 2 s and could not be asked for its
    // effect any more.
    Ref<GameObject> hitEffect = shot.GetComponent<Projectile>()->effect->Object();
    scene.Seconds(2.1);
    EXPECT_TRUE(scene.world.FindAllWithTag("Piece").empty());
    EXPECT_FALSE(hitEffect);  // gone with the shot, never played
}

TEST(ProjectileVariantsTest, APiercingShotHitsEachEnemyOnceAndFliesOn) {
    VariantScene scene;
    GameObject& piercing = scene.Shot<Projectile_4>("Piercing", [](Projectile_4&) {});
    Health* enemies[] = {&scene.Enemy({0, 1}), &scene.Enemy({0, 2}), &scene.Enemy({0, 3})};
    Ref<GameObject> shot = scene.Fire(piercing, {0, 0});
    scene.Seconds(1);
    for (Health* enemy : enemies) EXPECT_EQ(enemy->Value, 97);
    ASSERT_TRUE(shot);
    // One second at speed 5 is about 5 units, so the three hits neither slowed nor stopped the
    // shot.
    EXPECT_GT(RunScene::Position(*shot).y, 4.9f);
    scene.Seconds(1.1);
    EXPECT_FALSE(shot);  // its timer ends it
}

TEST(ProjectileVariantsTest, TheSpinnerTurnsAQuarterPerGameSecondAndHitsWhateverTouchesItAgain) {
    VariantScene scene;
    GameObject& spinner = scene.Shot<Projectile_3>(
        "Spinner",
        [](Projectile_3& p) {
            p.rotationalSpeed = 90;
            p.spawnSound = std::make_shared<AudioClip>(AudioClip{"Spawn", 0.2f});
            p.startShaking = {2, 10, 0.05f, 0.2f};
        },
        0.5f);
    GameObject& copy = scene.Fire(spinner, {0, 0});
    Ref<GameObject> ref = copy;
    Health& enemy = scene.Enemy({0.6f, 0});
    scene.Frames(1);
    ASSERT_NE(SharedSource::Get(), nullptr);  // made for the hits, though it plays no spawn sound
    EXPECT_EQ(scene.Sounds(), 1);
    EXPECT_EQ(enemy.Value, 97);
    EXPECT_EQ(scene.Shakes(), 1);  // the hit's, not a start shake

    scene.Frames(49);  // one second of game time in all
    EXPECT_NEAR(copy.GetTransform().EulerAngles().z, 90, 0.01f);
    // Shot gave the spinner speed 5 and a removal time of 2 s. It ignores both: it is still
    // exactly at the origin here, and by the end of the test it has run for over 4 s.
    EXPECT_EQ(RunScene::Position(copy), Vec2(0, 0));  // it does not fly, nor time out
    scene.world.SetTimeScale(0);
    scene.Seconds(1);
    EXPECT_NEAR(copy.GetTransform().EulerAngles().z, 90, 0.01f);
    scene.world.SetTimeScale(1);

    // Touching anew is a new hit.
    enemy.GetTransform().SetPosition({3, 0, 0});
    // The contact has to end in frames of its own before the enemy returns, else no new touch
    // would be reported.
    scene.Frames(2);
    enemy.GetTransform().SetPosition({0.6f, 0, 0});
    scene.Frames(2);
    EXPECT_EQ(enemy.Value, 94);
    scene.Seconds(3);
    EXPECT_TRUE(ref);
}

TEST(ProjectileVariantsTest, RemovalDelayEndsItsObjectAfterItsGameSeconds) {
    RunScene scene;
    GameObject& object = scene.Object("Short-lived");
    object.AddComponent<RemovalDelay>([](RemovalDelay& r) { r._delayedDestruction = 1; });
    Ref<GameObject> ref = object;
    scene.world.SetTimeScale(0);
    scene.Seconds(2);
    EXPECT_TRUE(ref);
    scene.world.SetTimeScale(1);
    scene.Seconds(0.96);
    EXPECT_TRUE(ref);
    // 0.96 s is 48 frames and three more reach 1.02 s, so the end falls close to the set 1 s. The
    // 2 s at time scale 0 did not count.
    scene.Seconds(0.06);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace rw::test
