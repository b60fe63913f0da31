// The pause panel's build: the abilities in play with icon, level and evolved mark, and the
// figures the passives change, as they are when the panel is shown.
#include "progression/PauseBuild.hpp"

#include "platform/services/Localization.hpp"
#include "platform/services/TempDir.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progression/Ability.hpp"
#include "run/RunModifiers.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

// The one-letter keys must match the phrases BuildScene assigns, and {value} must match the token
// name it sets there.
std::shared_ptr<Localization> FigurePhrases() {
    TempDir dir;
    WriteFile(dir / "en.json", R"({"H": "Health {value}", "S": "Speed {value}", "D": "Damage x{value}",
                                   "I": "Every {value} s", "R": "Reach {value}"})");
    return std::make_shared<Localization>(dir.Path());
}

// A mage and a hidden pause panel with three ability slots and five figure texts. The panel is
// switched off before it is wired, so a test can set up the build first and then show the panel to
// have it filled in. Members are initialised in order: build needs panel to exist.
struct BuildScene : RunScene {
    Player& mage = Mage();
    GameObject& panel = Object("PausePanel");
    PauseBuild& build = panel.AddComponent<PauseBuild>();
    std::vector<Ability*> taken;

    BuildScene() {
        world.Provide(FigurePhrases());
        panel.SetActive(false);
        for (int i = 0; i < 3; ++i) {
            GameObject& slot = Object("Slot" + std::to_string(i), {0, 0}, &panel.GetTransform());
            Image& icon = slot.AddComponent<Image>();
            Text& level = Object("Level", {0, 0}, &slot.GetTransform()).AddComponent<Text>();
            GameObject& mark = Object("Evolved", {0, 0}, &slot.GetTransform());
            build._slots.push_back({slot, icon, level, mark});
        }
        // Both arrays are read by the same index, so their order must agree: "D" belongs to
        // _damage. The letter also names the text object, which is how TextOf finds it.
        const char* phrases[] = {"H", "S", "D", "I", "R"};
        LocalizedToken* tokens[] = {&build._health, &build._speed, &build._damage, &build._interval,
                                    &build._reach};
        for (int i = 0; i < 5; ++i) {
            tokens[i]->text = Object(phrases[i], {0, 0}, &panel.GetTransform()).AddComponent<Text>();
            tokens[i]->phrase = phrases[i];
            tokens[i]->token = "value";
        }
    }

    // Puts an ability on a child of the mage. Each gets its own Sprite, so comparing icon pointers
    // tells which ability a slot shows, and taken keeps the order in which they were added.
    Ability& Take(const std::string& title, int level, bool evolvable) {
        GameObject& object = Object(title, {0, 0}, &mage.GetTransform());
        Ability& ability = object.AddComponent<Ability>([&](Ability& a) {
            a.Title = title;
            a.Level = level;
            a.EvolutionB = evolvable;
            a.Icon = std::make_shared<Sprite>();
        });
        taken.push_back(&ability);
        return ability;
    }

    // The name must be one of the five phrase letters, since the lookup result is used without a
    // null check.
    std::string TextOf(const std::string& name) const {
        return world.FindByName(name, true)->GetComponent<Text>()->GetText();
    }
};

TEST(PauseBuildTest, ShowingThePanelListsTheAbilitiesAndTheFiguresOfThatMoment) {
    BuildScene scene;
    scene.Take("Haste", 2, false);
    scene.Take("Blizzard", 4, true);
    // A half, to pin the rounding: 62.5 is shown as 63.
    scene.mage.Value = 62.5f;
    scene.mage._maxHealth = 120;
    scene.mage.Speed = 4.5f;
    scene.mage._rateOfFire = 1;
    RunModifiers::DamageModifier = 1.2f;
    RunModifiers::RechargeMultiplier = 0.85f;

    scene.panel.SetActive(true);
    // A reference, so the checks after the second showing read the same live slots.
    const auto& slots = scene.build._slots;
    EXPECT_TRUE(slots[0].root->ActiveSelf());
    EXPECT_TRUE(slots[1].root->ActiveSelf());
    EXPECT_FALSE(slots[2].root->ActiveSelf());
    EXPECT_EQ(slots[0].icon->sprite, scene.taken[0]->Icon);
    EXPECT_EQ(slots[0].level->GetText(), "2");
    // No level-up panel holds a pool here, so nothing counts as evolved.
    EXPECT_EQ(slots[1].level->GetText(), "4");
    EXPECT_FALSE(slots[1].evolvedMark->ActiveSelf());
    EXPECT_EQ(scene.TextOf("H"), "Health 63/120");
    EXPECT_EQ(scene.TextOf("S"), "Speed 4.5");
    EXPECT_EQ(scene.TextOf("D"), "Damage x1.2");
    EXPECT_EQ(scene.TextOf("I"), "Every 0.85 s");
    EXPECT_EQ(scene.TextOf("R"), "Reach 0.4");  // the mage's own body: no magnet yet

    // The next showing tells the build of its own moment.
    scene.panel.SetActive(false);
    // Added while the panel is hidden, so only the next showing can bring it into the third slot.
    scene.Take("Magnet", 1, false);
    scene.mage.Value = 120;
    scene.panel.SetActive(true);
    EXPECT_TRUE(slots[2].root->ActiveSelf());
    EXPECT_EQ(scene.TextOf("H"), "Health 120/120");
    // The modifiers belong to no scene object and would carry over into later tests, so both
    // multipliers go back to 1.
    RunModifiers::DamageModifier = 1;
    RunModifiers::RechargeMultiplier = 1;
}

// Three conditions have to hold together, and each is broken in turn: Blizzard is still in the
// pool, then Haste cannot evolve, then Blizzard is only at level 3. Only an evolvable ability at
// level 4 and out of the pool counts as evolved.
TEST(PauseBuildTest, AnEvolvableAbilityAtLevelFourHasEvolvedOnlyOnceItLeftThePool) {
    BuildScene scene;
    Ability& blizzard = scene.Take("Blizzard", 4, true);
    Ability& haste = scene.Take("Haste", 4, false);
    std::vector<Ref<Ability>> pool{Ref<Ability>(blizzard)};
    EXPECT_FALSE(PauseBuild::Evolved(blizzard, &pool));
    // From here the pool is empty, so the remaining answers depend on the ability alone.
    pool.clear();
    EXPECT_TRUE(PauseBuild::Evolved(blizzard, &pool));
    EXPECT_FALSE(PauseBuild::Evolved(haste, &pool));
    blizzard.Level = 3;
    EXPECT_FALSE(PauseBuild::Evolved(blizzard, &pool));
}

}  // namespace
}  // namespace rw::test
