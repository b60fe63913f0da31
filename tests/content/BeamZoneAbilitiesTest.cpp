/*
 * Checks the prototypes built from the game's own beam and zone tuning, and the messages with
 * which bad input is refused. The first tests build into a ContentWorld and inspect the prototypes
 * without running a frame. The tuning test edits the JSON text in memory and parses that, the
 * CheckPrototype test assembles incomplete prototypes by hand, and the last one sets a built
 * flamethrower going under a mage. Refusals are compared through ErrorOf, which returns the
 * message of a TuningError, or "no error" when the action throws none.
 */
#include "content/BeamZoneAbilities.hpp"

#include "combat/DrawCircle.hpp"
#include "combat/ElectricZone.hpp"
#include "combat/Flamethrower.hpp"
#include "combat/Laser.hpp"
#include "combat/Projectile.hpp"
#include "combat/RemovalDelay.hpp"
#include "content/ContentScene.hpp"
#include "platform/core/World.hpp"
#include "platform/services/TempDir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rw::content {
namespace {

using test::ErrorOf;
using test::kData;
using test::ReadFile;

/// A bare world with the game's art: the builders need nothing more.
struct ContentWorld {
    World world;
    // The sprites have to be in the world before a builder runs, because it looks them up there.
    ContentWorld() { test::ProvideSprites(world); }
};

TEST(BeamZoneAbilities, BuildsTheThreeAbilitiesFromTheGamesTuning) {
    ContentWorld content;
    const BeamZoneAbilities built = BuildBeamZoneAbilities(content.world, kData / "tuning");
    ASSERT_EQ(built.All().size(), 3u);
    for (const Ref<GameObject>& object : built.All()) {
        ASSERT_TRUE(object);
        // Looking through the Ability base lets one loop make the same checks on three different
        // kinds of ability.
        const Ability* ability = object->GetComponent<Ability>();
        ASSERT_NE(ability, nullptr);
        EXPECT_EQ(object->Name(), Ability::PrototypeName(ability->Title));  // the store identity
        EXPECT_TRUE(object->IsPrototype());
        EXPECT_TRUE(ability->Icon) << ability->Title;
        EXPECT_TRUE(ability->EvolutionB) << ability->Title;
        EXPECT_EQ(ability->Level, 0);
    }
    EXPECT_EQ(built.electricZone->Title, "ElectricZone");
    EXPECT_EQ(built.flamethrower->Title, "Flamethrower");
    EXPECT_EQ(built.laser->Title, "Laser");

    // A spent flame's root goes by itself, no sooner than the flame on it.
    const GameObject& flame = *built.flamethrower->_projectile;
    const RemovalDelay* removal = flame.GetComponent<RemovalDelay>();
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(flame.GetComponent<Projectile>(), nullptr);  // the root is only a holder
    const Projectile* fire = flame.GetComponentInChildren<Projectile>(true);
    ASSERT_NE(fire, nullptr);
    EXPECT_GE(removal->_delayedDestruction, fire->delayedDestruction);
    // The beam carries its Projectile on its own root, unlike the flame, whose root merely holds
    // it.
    EXPECT_NE(built.laser->_laser->GetComponent<Projectile>(), nullptr);
}

TEST(BeamZoneAbilities, TheZonesOutlinesAreJaggedClosedCirclesThatDiffer) {
    ContentWorld content;
    const BeamZoneAbilities built = BuildBeamZoneAbilities(content.world, kData / "tuning");
    const ElectricZone& zone = *built.electricZone;
    const DrawCircle& settings = *zone.GetComponent<DrawCircle>();
    ASSERT_GE(zone.circles.size(), 6u);
    for (std::size_t i = 0; i < zone.circles.size(); ++i) {
        const std::vector<Vec3>& points = zone.circles[i].points;
        ASSERT_GE(points.size(), 8u);
        EXPECT_EQ(points.front(), points.back()) << "outline " << i << " is not closed";
        // Starts above any distance the outline may have: scatter must stay below the radius, so
        // radius + scatter is less than twice the radius. The first point therefore always
        // replaces it.
        float nearest = settings.radius * 2;
        float farthest = 0;
        for (const Vec3& p : points) {
            EXPECT_EQ(p.z, 0);
            nearest = std::min(nearest, glm::length(p));
            farthest = std::max(farthest, glm::length(p));
        }
        // A point may lie up to scatter inside or outside the radius; the 1e-4 allows for float
        // rounding in the lengths.
        EXPECT_GE(nearest, settings.radius - settings.scatter - 1e-4f);
        EXPECT_LE(farthest, settings.radius + settings.scatter + 1e-4f);
        // A smooth circle would have a spread of 0. With a scatter of 0.1 the distances may spread
        // over 0.2 at most, and more than 0.05 is asked for.
        EXPECT_GT(farthest - nearest, settings.scatter * 0.5f) << "outline " << i << " is not jagged";
        if (i > 0) {
            // Compares an outline with the one before it, so two neighbours with the same points
            // would fail.
            EXPECT_NE(points, zone.circles[i - 1].points);
        }
    }
}

TEST(BeamZoneAbilities, TheSameOutlinesInEveryLaunch) {
    ContentWorld first;
    ContentWorld second;
    second.world.GetRandom().Seed(999);  // the run's random numbers play no part
    const BeamZoneAbilities a = BuildBeamZoneAbilities(first.world, kData / "tuning");
    const BeamZoneAbilities b = BuildBeamZoneAbilities(second.world, kData / "tuning");
    ASSERT_EQ(a.electricZone->circles.size(), b.electricZone->circles.size());
    for (std::size_t i = 0; i < a.electricZone->circles.size(); ++i) {
        // The points are compared exactly, without a tolerance, so even a rounding difference
        // between two builds fails.
        EXPECT_EQ(a.electricZone->circles[i].points, b.electricZone->circles[i].points);
    }
}

TEST(BeamZoneAbilities, BadTuningIsRefusedNamingTheFieldOrThePrototype) {
    const std::string tuning = ReadFile(kData / "tuning" / "beam_zone.json");
    struct Case {
        std::string from, to, expected;
    };
    // Each case puts one value at or past its limit: 0 sets where 1 is the least, or a cooldown of
    // 0 where it must be above 0. The `from` text has to match the tuning file character for
    // character, spaces included, so retuning one of these values means changing its case here
    // too.
    const Case cases[] = {
        {"\"sets\": 8", "\"sets\": 0", "beam_zone.json: ElectricZone.outline.sets: must be at least 1"},
        {"\"scatter\": 0.1", "\"scatter\": 5",
         "ElectricZone.outline.scatter: must stay below the zone's radius"},
        {"\"_amountOfFire\": 10", "\"_amountOfFire\": 0", "Flamethrower._amountOfFire: must be at least 1"},
        {"\"_cooldown\": 2.8", "\"_cooldown\": 0", "Laser._cooldown: must be above 0"},
    };
    for (const Case& c : cases) {
        std::string text = tuning;
        const std::size_t at = text.find(c.from);
        // Without this stop, a `from` no longer in the file would make replace() throw
        // std::out_of_range instead of naming the text that is missing.
        ASSERT_NE(at, std::string::npos) << c.from;
        // Replaces the first occurrence and leaves the rest of the tuning as the game has it, so
        // the refusal can be put down to this one value.
        text.replace(at, c.from.size(), c.to);
        // A new world for each case keeps out prototypes that an earlier build may have made
        // before it was refused.
        ContentWorld content;
        const std::string error = ErrorOf(
            [&] { BuildBeamZoneAbilities(content.world, TuningFile::Parse(text, "beam_zone.json")); });
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(BeamZoneAbilities, PrototypesThatCouldNotWorkInPlayAreRefusedByName) {
    World world;
    GameObject& zoneObject = world.CreatePrototype("Zone_Test");
    const ElectricZone& zone = zoneObject.AddComponent<ElectricZone>();
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(zone); }), "ElectricZone 'Zone_Test': has no outline point sets");

    GameObject& empty = world.CreatePrototype("Husk");  // a flame or beam without a Projectile
    GameObject& flamethrowerObject = world.CreatePrototype("Flamethrower_Test");
    Flamethrower& flamethrower = flamethrowerObject.AddComponent<Flamethrower>();
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(flamethrower); }),
              "Flamethrower 'Flamethrower_Test': has no flame prototype");
    // The same component is checked again after a single change, which moves the refusal on from
    // the missing prototype to what that prototype lacks.
    flamethrower._projectile = empty;
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(flamethrower); }),
              "Flamethrower 'Flamethrower_Test': its flame prototype 'Husk' carries no Projectile");

    GameObject& laserObject = world.CreatePrototype("Laser_Test");
    Laser& laser = laserObject.AddComponent<Laser>([&](Laser& l) { l._laser = empty; });
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(laser); }),
              "Laser 'Laser_Test': its beam prototype 'Husk' carries no Projectile");

    // A Projectile on a child is found.
    GameObject& child = world.CreatePrototype("Fire", &empty.GetTransform());
    child.AddComponent<Projectile>();
    // This laser was refused a moment ago and nothing on it has changed; a Projectile one level
    // below the beam's root is enough to let it pass.
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(laser); }), "no error");
}

TEST(BeamZoneAbilities, TheGamesFlamesReachTwoUnitsFromAStandingAndFromARunningMage) {
    for (const Vec2 velocity : {Vec2{0, 0}, Vec2{0, 4}, Vec2{-4.6f, 0}}) {
        SCOPED_TRACE(testing::Message() << "mage running at " << velocity.x << ", " << velocity.y);
        test::ContentScene scene;
        const BeamZoneAbilities built = BuildBeamZoneAbilities(scene.world, kData / "tuning");
        GameObject& mage = scene.Object("Mage");
        mage.AddComponent<Rigidbody>();
        mage.AddComponent<SpriteRenderer>();
        // Standing, it looks right; running, it breathes where it runs.
        const Vec2 facing = glm::length(velocity) > 0 ? glm::normalize(velocity) : Vec2{1, 0};
        mage.GetComponent<Rigidbody>()->SetVelocity(velocity);
        const Flamethrower& ability = scene.world.Instantiate(*built.flamethrower, &mage.GetTransform());
        float reach = 0;
        for (int frame = 0; frame < 60 * 5; ++frame) {
            // Steps one frame at a time, because a flame is at its farthest for a moment and the
            // largest reach over the five seconds is wanted.
            scene.Frames(1);
            for (const Transform* root : ability.GetTransform().Children()) {
                const Vec2 offset = Vec2(root->Child(0).Position() - mage.GetTransform().Position());
                // Measured from where the mage is in this frame and along its facing: for a mage
                // running left, facing (-1, 0), a flame at offset (-2, 0.5) counts as a reach of
                // 2. Sideways drift adds nothing.
                reach = std::max(reach, glm::dot(offset, facing));
            }
        }
        EXPECT_GE(reach, 2.0f);
    }
}

}  // namespace
}  // namespace rw::content
