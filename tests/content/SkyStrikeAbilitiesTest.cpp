/*
 * Checks the Blizzard and Thunderstorm abilities from prototype to play. The prototypes are first
 * built from the game's tuning and their children looked up by position. Copies are then hung
 * under the mage, upgraded and left to strike, with the strike objects counted before and after:
 * the pool may grow with a level but not during play. Last, prototypes are put together by hand,
 * one piece at a time, and CheckPrototype's message is read at each stage.
 */
#include "content/SkyStrikeAbilities.hpp"

#include "combat/Blizzard.hpp"
#include "combat/BlizzardProjectile.hpp"
#include "combat/Thunderstorm.hpp"
#include "combat/ThunderstormProjectile.hpp"
#include "content/ContentScene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/LineRenderer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rw::content {
namespace {

using test::ContentScene;
using test::ErrorOf;
using test::kData;

TEST(SkyStrikeAbilities, BuildsTheTwoFromTheGamesTuningWithTheirPoolsLaidOut) {
    ContentScene scene;
    const SkyStrikeAbilities built = BuildSkyStrikeAbilities(scene.world, kData / "tuning");
    // The loop below indexes both lists by position, so All() must hold exactly two entries,
    // Blizzard first.
    ASSERT_EQ(built.All().size(), 2u);
    const char* titles[] = {"Blizzard", "Thunderstorm"};
    for (std::size_t i = 0; i < 2; ++i) {
        const Ability* ability = built.All()[i]->GetComponent<Ability>();
        ASSERT_NE(ability, nullptr);
        EXPECT_EQ(ability->Title, titles[i]);
        EXPECT_EQ(ability->Object().Name(), Ability::PrototypeName(titles[i]));
        EXPECT_TRUE(ability->Icon) << titles[i];
        EXPECT_TRUE(ability->EvolutionB) << titles[i];
    }
    const Transform& blizzard = built.blizzard->GetTransform();
    // Children are found by position: the effect at 0 and the projectile template at 1, the index
    // CheckPrototype demands, so reordering them breaks the prototype.
    EXPECT_TRUE(blizzard.Child(0).Object().GetComponent<ParticleSystem>());
    EXPECT_TRUE(blizzard.Child(1).Object().GetComponent<BlizzardProjectile>());
    const Transform& bolt = built.thunderstorm->GetTransform().Child(0);
    EXPECT_TRUE(bolt.Object().GetComponent<ThunderstormProjectile>());
    EXPECT_TRUE(bolt.Child(0).Object().GetComponent<ParticleSystem>());
}

TEST(SkyStrikeAbilities, AtTheirMostTheGamesPrototypesStrikeFromPoolsThatNoLongerGrow) {
    ContentScene scene;
    Player& mage = scene.Mage();
    const SkyStrikeAbilities built = BuildSkyStrikeAbilities(scene.world, kData / "tuning");
    for (const Ref<GameObject>& prototype : built.All()) {
        Ability& ability = *scene.world.Instantiate(*prototype, &mage.GetTransform()).GetComponent<Ability>();
        for (int i = 0; i < 3; ++i) ability.Upgrade();
        ability.Evolution(0);
    }
    // Counted only after the upgrades and the evolution, because levels may enlarge the pools.
    // Idle strike objects are included.
    const std::size_t ice = scene.world.FindObjectsOfType<BlizzardProjectile>(true).size();
    const std::size_t bolts = scene.world.FindObjectsOfType<ThunderstormProjectile>(true).size();
    std::vector<Enemy*> enemies;
    for (int i = 0; i < 12; ++i) {
        // Steps of 0.52 radians are just under 30 degrees, so twelve enemies (11 × 0.52 = 5.72)
        // form an almost even ring of radius 2.5 round the origin.
        const float angle = 0.52f * static_cast<float>(i);
        enemies.push_back(&scene.Spawn({2.5f * std::cos(angle), 2.5f * std::sin(angle)}, 10000, 0, 0, 1));
    }
    scene.Seconds(12);
    int hurt = 0;
    for (const Enemy* enemy : enemies) hurt += enemy->Value < 10000 ? 1 : 0;
    EXPECT_EQ(hurt, 12);
    // Strike objects are reused, never made or lost in play.
    EXPECT_EQ(scene.world.FindObjectsOfType<BlizzardProjectile>(true).size(), ice);
    EXPECT_EQ(scene.world.FindObjectsOfType<ThunderstormProjectile>(true).size(), bolts);
}

TEST(SkyStrikeAbilities, ABlizzardUpgradeMidVolleyReachesTheFallingIceAndThePoolHoldsTheLevelsCount) {
    ContentScene scene;
    Player& mage = scene.Mage();
    const SkyStrikeAbilities built = BuildSkyStrikeAbilities(scene.world, kData / "tuning");
    Blizzard& blizzard =
        *scene.world.Instantiate(*built.blizzard, &mage.GetTransform()).GetComponent<Blizzard>();
    // Searches afresh on each call, since the upgrade adds objects that an earlier list would
    // lack.
    const auto ice = [&] { return scene.world.FindObjectsOfType<BlizzardProjectile>(true); };
    const std::size_t start = ice().size();
    // The pool is later expected to grow by a fifth of this number, cut to a whole one: 12 would
    // give 2.4, so 2 more.
    const std::int32_t startNumber = blizzard.numberOfBlizzard;
    const float startDamage = ice().front()->damage;
    const auto falling = [&] {
        int n = 0;
        for (const BlizzardProjectile* p : ice()) n += p->Object().ActiveInHierarchy() ? 1 : 0;
        return n;
    };
    // Runs to the first falling piece; the cap of 1000 frames keeps the test from hanging if none
    // ever falls.
    for (int frame = 0; frame < 1000 && falling() == 0; ++frame) scene.Frames(1);
    scene.Seconds(0.12);
    ASSERT_GT(falling(), 1);
    blizzard.Upgrade();  // as a level-up in the middle of the volley
    scene.Seconds(1.5);
    // The volley has to be over here, so the checks below look at a pool at rest.
    ASSERT_EQ(falling(), 0);
    // The levels give a fifth of the start number more, every one of them a tenth harder.
    EXPECT_EQ(ice().size(), start + static_cast<std::size_t>(static_cast<float>(startNumber) * 0.2f));
    // Pieces already falling and pieces newly added must both carry the raise exactly once: 10
    // becomes 11, while raising it twice would give 12.1.
    for (const BlizzardProjectile* p : ice()) EXPECT_FLOAT_EQ(p->damage, startDamage * 1.1f);
}

TEST(SkyStrikeAbilities, APrototypeWithoutItsTemplateIsRefusedNamingTheAbilityAndTheChild) {
    World world;
    GameObject& cloud = world.CreatePrototype("Cloud_Test");
    cloud.AddComponent<AudioSource>();
    const Blizzard& blizzard = cloud.AddComponent<Blizzard>();
    world.CreatePrototype("Impact", &cloud.GetTransform()).AddComponent<ParticleSystem>();
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(blizzard); }),
              "Blizzard 'Cloud_Test': needs its projectile template at child index 1, but has 1 child(ren)");
    // A bare second child gets past the check on the number of children, so the refusal moves on
    // to the component it lacks.
    GameObject& plain = world.CreatePrototype("Plain", &cloud.GetTransform());
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(blizzard); }),
              "Blizzard 'Cloud_Test': its child at index 1 carries no BlizzardProjectile");
    plain.AddComponent<BlizzardProjectile>([&](BlizzardProjectile& b) {
        b.effect = cloud.GetTransform().Child(0).Object().GetComponent<ParticleSystem>();
    });
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(blizzard); }), "no error");

    GameObject& storm = world.CreatePrototype("Storm_Test");
    storm.AddComponent<AudioSource>();
    const Thunderstorm& thunderstorm = storm.AddComponent<Thunderstorm>();
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(thunderstorm); }),
              "Thunderstorm 'Storm_Test': needs its bolt template at child index 0, but has no children");
    GameObject& bolt = world.CreatePrototype("Bolt", &storm.GetTransform());
    bolt.AddComponent<LineRenderer>();
    // The bolt now has its components but no child of its own, so only the particle effect is left
    // to complain about.
    bolt.AddComponent<ThunderstormProjectile>();
    EXPECT_EQ(ErrorOf([&] { CheckPrototype(thunderstorm); }),
              "Thunderstorm 'Storm_Test': its bolt has no particle effect on its first child");
}

}  // namespace
}  // namespace rw::content
