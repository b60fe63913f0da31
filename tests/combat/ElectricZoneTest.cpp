#include "combat/ElectricZone.hpp"

#include "BeamZoneScene.hpp"
#include "combat/FastRecharge.hpp"
#include "platform/physics/Collider.hpp"

#include <gtest/gtest.h>

#include <set>

namespace rw::test {
namespace {

constexpr float kHitTolerance = 0.25f;  // a tick may count one frame more or less than exact

TEST(ElectricZoneTest, AnEnemyInsideTakesTheCountedTimeTimesDamageAtEachTick) {
    BeamZoneScene scene;
    FastRecharge::Multiplier = 0.5f;  // ticks every 1 × 0.5 s
    scene.Zone([](ElectricZone& z) { z.attackInterval = 1; });
    Enemy_1& inside = scene.Enemy({0.5f, 0});
    Enemy_1& outside = scene.Enemy({3, 0});

    scene.Frames(24);
    EXPECT_EQ(inside.Value, 100);  // nothing between ticks
    scene.Frames(2);
    EXPECT_NEAR(inside.Value, 95, kHitTolerance);
    scene.Frames(26);
    EXPECT_NEAR(inside.Value, 90, 2 * kHitTolerance);
    EXPECT_EQ(outside.Value, 100);
}

TEST(ElectricZoneTest, AnEnemyEnteringAnEmptyZoneGetsNoStoredUpHit) {
    BeamZoneScene scene;
    ElectricZone& zone = scene.Zone();
    Enemy_1& first = scene.Enemy({0.5f, 0}, 100, "First");
    scene.Frames(15);  // 0.3 s of a 0.5 s interval counted, then the zone empties
    first.GetTransform().SetPosition({10, 0, 0});
    scene.Frames(1);
    ASSERT_TRUE(zone.Listed().empty());
    scene.Seconds(5);

    Enemy_1& second = scene.Enemy({-0.5f, 0}, 100, "Second");
    scene.Frames(8);  // the 0.2 s still owed are not yet over
    EXPECT_EQ(second.Value, 100);
    scene.Frames(4);
    EXPECT_NEAR(second.Value, 95, kHitTolerance);  // one interval's worth, not the empty spell's
    EXPECT_EQ(first.Value, 100);
}

TEST(ElectricZoneTest, HiddenOrDestroyedEntriesAreDroppedAtTheTickAndTheNextOnesStillHit) {
    // No physics: the contacts are handed over directly, and no contact end ever cleans up, so
    // only the tick can drop what has gone.
    World world;
    Material::RegisterStandard(world.GetResources());
    GameObject& zoneObject = world.CreateObject("ElectricZone");
    ElectricZone& zone = zoneObject.AddComponent<ElectricZone>([](ElectricZone& z) {
        z.damage = 10;
        z.attackInterval = 0.5f;
    });
    std::vector<Enemy_1*> enemies;
    for (const char* name : {"Hidden", "AfterHidden", "Destroyed", "AfterDestroyed"}) {
        GameObject& object = world.CreateObject(name);
        object.SetTag("Enemy");
        Collider& collider = object.AddComponent<CircleCollider>();
        enemies.push_back(&object.AddComponent<Enemy_1>([](Enemy_1& e) { e.Value = 100; }));
        zone.OnTriggerBegin(collider);
    }
    GameObject& wall = world.CreateObject("Wall");  // not an enemy: never listed
    zone.OnTriggerBegin(wall.AddComponent<CircleCollider>());
    ASSERT_EQ(zone.Listed().size(), 4u);

    enemies[0]->Object().SetActive(false);
    world.Destroy(enemies[2]->Object());
    world.RunSeconds(0.55, 0.02f);

    EXPECT_NEAR(enemies[1]->Value, 95, kHitTolerance);
    EXPECT_NEAR(enemies[3]->Value, 95, kHitTolerance);
    EXPECT_EQ(enemies[0]->Value, 100);
    ASSERT_EQ(zone.Listed().size(), 2u);
    EXPECT_EQ(zone.Listed()[0].Get(), enemies[1]);
    EXPECT_EQ(zone.Listed()[1].Get(), enemies[3]);
}

TEST(ElectricZoneTest, AnEnemyKilledByATickLeavesTheListWithoutCostingTheOthersTheirHit) {
    BeamZoneScene scene;
    ElectricZone& zone = scene.Zone();
    Enemy_1& weak = scene.Enemy({0.5f, 0}, 1, "Weak");
    Enemy_1& second = scene.Enemy({-0.5f, 0}, 100, "Second");
    Enemy_1& third = scene.Enemy({0, 0.5f}, 100, "Third");
    scene.Frames(1);
    ASSERT_EQ(zone.Listed().size(), 3u);

    scene.Frames(26);  // the kill hides the weak one, whose contact end arrives during the tick
    EXPECT_FALSE(weak.Object().ActiveSelf());
    EXPECT_NEAR(second.Value, 95, kHitTolerance);
    EXPECT_NEAR(third.Value, 95, kHitTolerance);
    ASSERT_EQ(zone.Listed().size(), 2u);
    EXPECT_EQ(zone.Listed()[0].Get(), &second);
    EXPECT_EQ(zone.Listed()[1].Get(), &third);
}

TEST(ElectricZoneTest, GrowsBySharesOfItsStartValues) {
    struct Case {
        int upgrades;
        int evolution;  // -1: none
        float scale;    // × start scale
        float damage;   // × start damage
    };
    const Case cases[] = {
        {3, 1, 0.95f, 2.3f},  // three upgrades, then the smaller, fiercer field
        {3, 0, 1.6f, 1.3f},
        {0, 2, 1.0f, 1.5f},
        {1, 7, 1.1f, 1.1f},  // unknown variant: nothing
    };
    for (const Case& c : cases) {
        BeamZoneScene scene;
        ElectricZone& grown = scene.Zone([](ElectricZone&) {}, 2);
        for (int i = 0; i < c.upgrades; ++i) grown.Upgrade();
        if (c.evolution >= 0) grown.Evolution(c.evolution);
        const Vec3 scale = grown.GetTransform().LocalScale();
        SCOPED_TRACE(testing::Message() << c.upgrades << " upgrades, evolution " << c.evolution);
        EXPECT_NEAR(scale.x, 2 * c.scale, 1e-5f);
        EXPECT_NEAR(scale.y, 2 * c.scale, 1e-5f);
        EXPECT_NEAR(scale.z, 2 * c.scale, 1e-5f);
        EXPECT_NEAR(grown.damage, 10 * c.damage, 1e-4f);
    }
}

TEST(ElectricZoneTest, TheOutlineSwitchesEveryTenthOfASecondAndTurnsAtRandom) {
    BeamZoneScene scene;
    const std::vector<Circle> circles = {
        Circle{{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}},
        Circle{{{1.1f, 0, 0}, {0, 0.9f, 0}}},
        Circle{{{0.9f, 0, 0}, {0, 1.1f, 0}, {-1, 0, 0}, {0, -1, 0}}},
    };
    ElectricZone& zone = scene.Zone([&](ElectricZone& z) { z.circles = circles; });
    const LineRenderer& line = *zone.GetComponent<LineRenderer>();
    const auto frame = [&] { scene.world.Frame(0.05f); };

    std::set<float> angles;
    for (std::size_t shown : {1u, 2u, 0u, 1u}) {
        frame();
        const std::vector<Vec3> before = line.Positions();
        const float angleBefore = zone.GetTransform().EulerAngles().z;
        frame();
        EXPECT_EQ(line.Positions(), circles[shown].points);
        if (!before.empty()) {
            EXPECT_NE(before, line.Positions());
        }
        EXPECT_NE(zone.GetTransform().EulerAngles().z, angleBefore);
        EXPECT_NEAR(zone.GetTransform().EulerAngles().x, 0, 1e-3f);  // turned in the play plane only
        angles.insert(zone.GetTransform().EulerAngles().z);
    }
    EXPECT_EQ(angles.size(), 4u);

    // While the run stands still the outline stands still too.
    scene.world.SetTimeScale(0);
    const std::vector<Vec3> paused = line.Positions();
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(line.Positions(), paused);
}

}  // namespace
}  // namespace rw::test
