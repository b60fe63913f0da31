#include "combat/Satellite.hpp"

#include "combat/CompanionScene.hpp"
#include "combat/Intelligence.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

constexpr float kRadius = 1.5f;

/// A satellite ability as content lays it out: a kinematic body on the ability, the first
/// satellite at (0, kRadius) with a trigger and a trail on its first child.
GameObject& SatellitePrototype(World& world, float rotationalSpeed, float damage) {
    GameObject& ability = world.CreatePrototype("Ability_Satellite");
    ability.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetType(BodyType::Kinematic); });
    GameObject& orb = world.CreatePrototype("Satellite", &ability.GetTransform());
    orb.GetTransform().SetLocalPosition({0, kRadius, 0});
    orb.AddComponent<CircleCollider>([](CircleCollider& c) {
        c.SetRadius(0.25f);
        c.SetTrigger(true);
    });
    GameObject& trail = world.CreatePrototype("Trail", &orb.GetTransform());
    trail.AddComponent<ParticleSystem>([](ParticleSystem& p) { p.simulationSpace = SimulationSpace::World; });
    ability.AddComponent<Satellite>([&](Satellite& s) {
        s.Title = "Satellite";
        s.rotationalSpeed = rotationalSpeed;
        s.damage = damage;
    });
    return ability;
}

TEST(SatelliteTest, UpgradesSpaceTheSatellitesEvenlyOnTheFirstOnesCircle) {
    struct Case {
        int upgrades;
        bool moreSatellites;  // evolution variant 0 after the upgrades
        int satellites;
    };
    const Case cases[] = {{0, false, 1}, {2, false, 3}, {3, false, 4}, {3, true, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.upgrades << " upgrades" << (c.moreSatellites ? " and variant 0" : ""));
        CompanionScene scene;
        Satellite& satellite = scene.Pick<Satellite>(SatellitePrototype(scene.world, 0, 10));
        for (int i = 0; i < c.upgrades; ++i) satellite.Upgrade();
        if (c.moreSatellites) satellite.Evolution(0);
        const Transform& circle = satellite.GetTransform();
        ASSERT_EQ(circle.ChildCount(), c.satellites);
        for (int m = 0; m < c.satellites; ++m) {
            // Counter-clockwise from the first, which stays at the top.
            const float angle = static_cast<float>(m) * 360.0f / static_cast<float>(c.satellites);
            const Vec2 expected = kRadius * Vec2(-std::sin(angle * kDegToRad), std::cos(angle * kDegToRad));
            EXPECT_TRUE(Near(CompanionScene::Local(circle.Child(m)), expected)) << "satellite " << m;
            // Each is turned by its own angle.
            const Vec3 up = circle.Child(m).LocalRotation() * Vec3(0, 1, 0);
            EXPECT_TRUE(Near(Vec2(up), expected / kRadius)) << "satellite " << m;
        }
    }
}

TEST(SatelliteTest, ATouchHurtsOncePerContactByTheModifiedDamageAsTheCircleTurnsClockwise) {
    CompanionScene scene;
    Intelligence::DamageModifier = 1.2f;
    // A quarter turn per second: clockwise, the first satellite passes (R, 0) after one second,
    // counter-clockwise it would take three.
    scene.Pick<Satellite>(SatellitePrototype(scene.world, 90, 10));
    Enemy& enemy = scene.StillEnemy({kRadius, 0});
    scene.Run(0.7);
    EXPECT_FLOAT_EQ(enemy.Value, 100);
    scene.Run(0.8);  // through the enemy and out again
    EXPECT_FLOAT_EQ(enemy.Value, 88);
    scene.Run(2.5);  // the rest of the round: no touch, no further hurt
    EXPECT_FLOAT_EQ(enemy.Value, 88);
    scene.Run(1.5);  // the next round's touch is a new contact
    EXPECT_FLOAT_EQ(enemy.Value, 76);
}

TEST(SatelliteTest, ParticlesOfEverySatelliteAreSimulatedRelativeToTheMage) {
    CompanionScene scene;
    Satellite& satellite = scene.Pick<Satellite>(SatellitePrototype(scene.world, 90, 10));
    satellite.Upgrade();
    const Transform& circle = satellite.GetTransform();
    for (int m = 0; m < circle.ChildCount(); ++m) {
        const auto* trail = circle.Child(m).Child(0).Object().GetComponent<ParticleSystem>();
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->simulationSpace, SimulationSpace::Custom) << "satellite " << m;
        EXPECT_EQ(trail->customSpace.Get(), &scene.mage.GetTransform()) << "satellite " << m;
    }
}

}  // namespace
}  // namespace rw::test
