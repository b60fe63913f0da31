/*
 * Checks the laser ability by stepping frames and looking up the beams present in the world.
 * LaserScene prepares a beam prototype and makes the ability as a child of the mage, but the beams
 * are released without a parent, so they are found by type rather than counted as children. The
 * tests cover the timing of a volley, its start point and directions, and how upgrades reach both
 * the shared beam prototype and the beams cloned from it.
 */
#include "combat/Laser.hpp"

#include "BeamZoneScene.hpp"
#include "combat/FastRecharge.hpp"

#include <gtest/gtest.h>

#include <set>

namespace rw::test {
namespace {

struct LaserScene : BeamZoneScene {
    // Calls a method while the members are still being initialised; that works because
    // BeamPrototype uses only `world` from the base. `beamProjectile` reads `beam` and must stay
    // below it.
    GameObject& beam = BeamPrototype();
    Projectile& beamProjectile = *beam.GetComponent<Projectile>();

    GameObject& BeamPrototype() {
        GameObject& prototype = world.CreatePrototype("LaserBeam");
        prototype.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetType(BodyType::Kinematic); });
        prototype.AddComponent<CircleCollider>([](CircleCollider& c) {
            c.SetRadius(0.1f);
            c.SetTrigger(true);
        });
        prototype.AddComponent<Projectile_4>([](Projectile_4& p) {
            p.speed = 5;
            // Long enough that no beam expires while a test is counting them.
            p.delayedDestruction = 100;
        });
        return prototype;
    }

    // `configure` runs last and so overrides the defaults. The returned component belongs to the
    // copy under the mage.
    template <class Configure>
    Laser& Laser(Configure&& configure) {
        GameObject& prototype = world.CreatePrototype("Laser");
        prototype.AddComponent<AudioSource>([](AudioSource& a) { a.clip = Clip("Laser"); });
        prototype.AddComponent<rw::Laser>([&](rw::Laser& l) {
            l._damage = 20;
            l._cooldown = 1;
            l._numberOfLasers = 3;
            l._delay = 0;
            l._laser = beam;
            configure(l);
        });
        return world.Instantiate(*prototype.GetComponent<rw::Laser>(), &mage.GetTransform());
    }

    // Prototypes are not in the result: the delay test expects an empty list before the volley.
    std::vector<Projectile*> Beams() const { return world.FindObjectsOfType<Projectile>(); }
    void RunUntilTheFirstBeam() {
        for (int i = 0; i < 200 && Beams().empty(); ++i) Frames(1);
        ASSERT_FALSE(Beams().empty());
    }
};

TEST(LaserTest, WithNoDelayTheWholeVolleyLeavesInOneFrameTopLevelAndEveryWhichWay) {
    for (const float delay : {0.0f, -0.5f}) {
        SCOPED_TRACE(testing::Message() << "delay " << delay);
        LaserScene scene;
        rw::Laser& laser = scene.Laser([&](rw::Laser& l) {
            l._numberOfLasers = 6;
            l._delay = delay;
        });
        // Away from the origin, so a beam that ignored the mage's position would be noticed.
        scene.mage.GetTransform().SetPosition({2, 3, 0});
        scene.RunUntilTheFirstBeam();
        const std::vector<Projectile*> beams = scene.Beams();
        ASSERT_EQ(beams.size(), 6u);
        std::set<float> angles;
        for (const Projectile* beam : beams) {
            EXPECT_EQ(beam->GetTransform().Parent(), nullptr);
            EXPECT_EQ(RunScene::Position(beam->Object()), Vec2(2, 3));
            angles.insert(beam->GetTransform().EulerAngles().z);
        }
        // The set merges equal angles, so six entries mean six different directions.
        EXPECT_EQ(angles.size(), 6u);
        EXPECT_EQ(laser.GetComponent<AudioSource>()->PlayCount(), 1);

        // They fly off on their own while the mage stays.
        scene.Frames(10);
        for (const Projectile* beam : scene.Beams()) {
            // At speed 5, ten frames of 0.02 s carry a beam about 1 unit, twice the limit.
            EXPECT_GT(glm::length(RunScene::Position(beam->Object()) - Vec2(2, 3)), 0.5f);
        }
    }
}

TEST(LaserTest, WithADelayTheBeamsLeaveOneByOneOnTheCooldownShortenedByFastRecharge) {
    LaserScene scene;
    FastRecharge::Multiplier = 0.5f;
    scene.Laser([](rw::Laser& l) {
        l._cooldown = 2;
        l._delay = 0.1f;
    });
    // 2 s × 0.5 puts the volley at 1 s, or 50 frames: none after 49, one after 51. Beams then
    // follow 0.1 s, five frames, apart.
    scene.Frames(49);
    EXPECT_TRUE(scene.Beams().empty());
    scene.Frames(2);  // 1 s in: the volley begins
    ASSERT_EQ(scene.Beams().size(), 1u);
    scene.Frames(3);
    EXPECT_EQ(scene.Beams().size(), 1u);
    scene.Frames(5);  // 0.1 s after the first
    EXPECT_EQ(scene.Beams().size(), 2u);
    scene.Frames(5);
    EXPECT_EQ(scene.Beams().size(), 3u);
    // Ends about 1.7 s in, before another volley could add beams, so the count of 3 is the
    // volley's full size.
    scene.Frames(20);
    EXPECT_EQ(scene.Beams().size(), 3u);
}

TEST(LaserTest, GrowsPerTheTableAndItsDamageReachesThePrototypeAndTheClones) {
    LaserScene scene;
    scene.beamProjectile.damage = 1;
    rw::Laser& laser = scene.Laser([](rw::Laser&) {});
    EXPECT_FLOAT_EQ(scene.beamProjectile.damage, 20);

    laser.Upgrade();
    EXPECT_EQ(laser._numberOfLasers, 4);
    laser.Evolution(0);
    EXPECT_EQ(laser._numberOfLasers, 6);
    laser.Evolution(1);
    EXPECT_FLOAT_EQ(laser._cooldown, 0.65f);
    laser.Evolution(2);
    EXPECT_FLOAT_EQ(laser._damage, 30);
    EXPECT_FLOAT_EQ(scene.beamProjectile.damage, 30);
    // An unknown variant changes nothing.
    laser.Evolution(-1);
    EXPECT_EQ(laser._numberOfLasers, 6);
    EXPECT_FLOAT_EQ(laser._cooldown, 0.65f);
    EXPECT_FLOAT_EQ(laser._damage, 30);

    scene.RunUntilTheFirstBeam();
    // With no delay, all six beams are there as soon as the first is seen.
    ASSERT_EQ(scene.Beams().size(), 6u);
    for (const Projectile* beam : scene.Beams()) EXPECT_FLOAT_EQ(beam->damage, 30);
}

}  // namespace
}  // namespace rw::test
