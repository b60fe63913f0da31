/*
 * Checks the satellite, shield and spirit prototypes: built from the game's tuning, raised to
 * their most in a running scene, and refused when something they need is missing. The refusal
 * tests work in two ways. One hands CheckPrototype objects assembled by hand and completes them
 * step by step, the other cuts a colour out of the tuning text and expects the whole build to
 * fail.
 */
#include "content/CompanionAbilities.hpp"

#include "combat/Projectile.hpp"
#include "combat/Satellite.hpp"
#include "combat/Shield.hpp"
#include "combat/Spirit.hpp"
#include "content/ContentScene.hpp"
#include "platform/services/TempDir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rw::content {
namespace {

using test::ContentScene;
using test::ErrorOf;
using test::kData;
using test::ReadFile;

TEST(CompanionAbilities, BuildsTheThreeFromTheGamesTuningUnderTheirStoreNames) {
    ContentScene scene;
    const CompanionAbilities built = BuildCompanionAbilities(scene.world, kData / "tuning");
    // The order matters: these titles are compared by index with what All() returns.
    const char* titles[] = {"Satellite", "Shield", "Spirit"};
    ASSERT_EQ(built.All().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Ability* ability = built.All()[i]->GetComponent<Ability>();
        ASSERT_NE(ability, nullptr);
        EXPECT_EQ(ability->Title, titles[i]);
        EXPECT_EQ(ability->Object().Name(), Ability::PrototypeName(titles[i]));
        EXPECT_TRUE(ability->Object().IsPrototype());
        EXPECT_TRUE(ability->Icon) << titles[i];
        EXPECT_TRUE(ability->EvolutionB) << titles[i];
        EXPECT_EQ(ability->Level, 0);
    }
}

TEST(CompanionAbilities, AtTheirMostTheGamesPrototypesHurtEnemiesAndHoldTheirCharges) {
    ContentScene scene;
    Player& mage = scene.Mage();
    const CompanionAbilities built = BuildCompanionAbilities(scene.world, kData / "tuning");
    // Level 4 and each one's first variant: six satellites, six spirits, three charges.
    for (const Ref<GameObject>& prototype : built.All()) {
        // The copy is made under the mage, which is why the lookups below can find the satellites
        // and the spirits among its children.
        Ability& ability = *scene.world.Instantiate(*prototype, &mage.GetTransform()).GetComponent<Ability>();
        for (int i = 0; i < 3; ++i) ability.Upgrade();
        ability.Evolution(0);
    }
    const Satellite& satellites = *mage.Object().GetComponentInChildren<Satellite>();
    EXPECT_EQ(satellites.GetTransform().ChildCount(), 6);
    // The first satellite's local y serves as the radius of the circle, so an enemy at (orbit, 0)
    // stands on that circle and the satellites pass over it as they go round.
    const float orbit = satellites.GetTransform().Child(0).LocalPosition().y;
    // One enemy on the satellites' circle, another where only the spirits reach.
    Enemy& touched = scene.Spawn({orbit, 0}, 1000, 0, 0, 1);
    Enemy& shot = scene.Spawn({0, -2.4f}, 1000, 0, 0, 1);
    scene.Seconds(5);  // the third charge needs a whole recharge
    // With 1000 health the enemies can take many hits, so the test asks whether they were hurt at
    // all and does not depend on the tuned damage.
    EXPECT_LT(touched.Value, 1000);
    EXPECT_LT(shot.Value, 1000);
    EXPECT_EQ(mage.Object().GetComponentInChildren<Spirit>()->spirits.size(), 6u);
    EXPECT_EQ(mage.ShieldCharge, 3);
}

TEST(CompanionAbilities, APrototypeMissingWhatItsAbilityNeedsIsRefusedNamingBoth) {
    World world;
    GameObject& ring = world.CreatePrototype("Ring_Test");
    const Satellite& satellite = ring.AddComponent<Satellite>();
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(satellite); }),
              "Satellite 'Ring_Test': has no satellite (its first child)");
    // With a first child in place, the check gets past its first demand and stops at the next one,
    // the particle effect on that child's own first child.
    GameObject& orb = world.CreatePrototype("Orb", &ring.GetTransform());
    orb.GetTransform().SetLocalPosition({0, 1.5f, 0});
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(satellite); }),
              "Satellite 'Ring_Test': its first satellite has no particle effect on its first child");

    GameObject& bubble = world.CreatePrototype("Bubble_Test");
    bubble.AddComponent<SpriteRenderer>();
    Shield& shield = bubble.AddComponent<Shield>();
    // Three colours cover the counts 0, 1 and 2 but not 3, so the list is one short until the
    // push_back below.
    shield.chargeColors = {Color::Clear(), Color::White(), Color::White()};
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(shield); }),
              "Shield 'Bubble_Test': chargeColors holds 3 colours; it needs 4, one for every charge count "
              "from 0 to 3");
    shield.chargeColors.push_back(Color::White());
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(shield); }), "no error");

    GameObject& wisps = world.CreatePrototype("Wisps_Test");
    world.CreatePrototype("Wisp", &wisps.GetTransform());
    GameObject& bolt = world.CreatePrototype("Bolt_Test");
    bolt.AddComponent<Projectile>();
    Spirit& spirit = wisps.AddComponent<Spirit>([&](Spirit& s) { s.projectile = bolt; });
    // Layout k holds k + 1 places, as many as the spirits it is for. Their positions are left at
    // the default, since the check is about how many there are.
    for (int k = 0; k < 5; ++k)
        spirit.spiritPositions.push_back({std::vector<Vec2>(static_cast<std::size_t>(k + 1))});
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(spirit); }),
              "Spirit 'Wisps_Test': spiritPositions has no layout for 6 spirits (6 layouts are needed)");
    // The sixth layout now exists but has 5 places for 6 spirits, so the refusal turns from a
    // missing layout to a short one.
    spirit.spiritPositions.push_back({std::vector<Vec2>(5)});
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(spirit); }),
              "Spirit 'Wisps_Test': the layout for 6 spirits holds only 5 places");
}

TEST(CompanionAbilities, TuningWithoutAColourForEveryChargeCountIsRefusedAtBuilding) {
    std::string text = ReadFile(kData / "tuning" / "companions.json");
    const std::string last = ", \"3\": ";
    const std::size_t at = text.find(last);
    ASSERT_NE(at, std::string::npos);
    // Cuts from the comma to the closing quote of the colour, so that the JSON stays valid. In `,
    // "3": "X"` the search starts at index 8, past the opening quote at 7, finds the closing one
    // at 9 and erases 9 + 1 = 10 characters.
    text.erase(at, text.find('"', at + last.size() + 1) + 1 - at);
    ContentScene scene;
    const std::string error =
        ErrorOf([&] { BuildCompanionAbilities(scene.world, TuningFile::Parse(text, "companions.json")); });
    EXPECT_NE(error.find("Shield 'Ability_Shield': chargeColors holds 3 colours; it needs 4"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace rw::content
