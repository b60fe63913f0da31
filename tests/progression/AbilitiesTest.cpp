/*
 * Plays level-ups against the ability panel and checks what it offers, what a pick does and when
 * the run resumes. A test fills the pool `_abilities` with prototypes, and a level-up draws up to
 * three entries onto the buttons and sets the time scale to 0. ChooseTheAbility then copies,
 * upgrades or evolves the entry on that button and closes the panel. The draw is random, so tests
 * that need one particular ability look up its button first. Several tests set `Level` or hide the
 * panel directly to reach a state without playing up to it.
 */
#include "progression/Abilities.hpp"

#include "combat/Haste.hpp"

#include "progression/ProgressionScene.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace rw::test {
namespace {

// The markup the panel puts around upgrade and evolution text; the expected strings below are
// built with it.
const std::string kGreen = "<color=#4CFF4C>";
const std::string kEnd = "</color>";

// Adds to the shared scene a way to begin with an ability that is already in play, without going
// through the earlier picks.
struct PanelScene : ProgressionScene {
    explicit PanelScene(int maxLevel = 7, const content::ProgressionSettings& settings = TestProgression())
        : ProgressionScene(maxLevel, settings) {}
    /// A copy in play at `level`, standing in the pool where the prototype stood.
    CountingAbility& InPlay(const std::string& title, int level, bool evolvable = false) {
        CountingAbility& prototype = Prototype(title, evolvable);
        CountingAbility& copy = world.Instantiate(prototype, &mage.GetTransform());
        copy.Level = level;
        // Prototype has just added its entry at the end of the pool, so the last entry is the one
        // to replace. Level is set by hand, which leaves the copy's upgrade count at 0.
        abilities->_abilities.back() = copy;
        return copy;
    }
};

TEST(AbilitiesTest, ShowingStopsTheRunAndCountsTheShowingsAgainstTheCap) {
    PanelScene scene(7);
    for (const char* title : {"Described", "Plain", "Evolving"}) scene.Prototype(title);
    scene.LevelUp();
    ASSERT_TRUE(scene.Shown());
    EXPECT_FLOAT_EQ(scene.TimeScale(), 0);
    EXPECT_EQ(scene.levelText->GetText(), "1/7");
    // Frames go on while the time scale is 0, so a panel that closed by itself after a while would
    // be caught here.
    scene.Frames(30);
    EXPECT_TRUE(scene.Shown());  // only a pick closes it

    scene.abilities->ChooseTheAbility(1);
    EXPECT_FALSE(scene.Shown());
    EXPECT_FLOAT_EQ(scene.TimeScale(), 1);
    scene.LevelUp();
    // The first number counts showings, including the current one, and the second is the cap given
    // to the scene.
    EXPECT_EQ(scene.levelText->GetText(), "2/7");
}

TEST(AbilitiesTest, TheChoiceButtonShowsIconNameTextAndTheLevelAfterThePick) {
    struct Case {
        const char* title;
        int level;
        bool evolvable;
        std::string name;
        std::string text;
        std::string token;
    };
    // The level shown is the one the pick would lead to, so an ability at 3 reads "Lv 4". An
    // evolvable one at 4 shows the evolution line in place of its description and upgrade text.
    const Case cases[] = {
        {"Described", 0, false, "Described", "Does things\n", "Lv 1"},
        {"Plain", 0, false, "Plain", kGreen + "Plainer" + kEnd, "Lv 1"},
        {"Described", 2, false, "Described", "Does things\n" + kGreen + "More things" + kEnd, "Lv 3"},
        {"Plain", 4, false, "Plain", kGreen + "Plainer" + kEnd, "Lv 5"},
        {"Evolving", 3, true, "Evolving", "Grows\n" + kGreen + "Grows more" + kEnd, "Lv 4"},
        {"Evolving", 4, true, "Evolving", kGreen + "Evolve!" + kEnd, "Lv 5"},
        // A locale without the ability's names: empty texts, not the names themselves.
        {"Untranslated", 0, false, "", kGreen + kEnd, "Lv 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " at level " + std::to_string(c.level));
        PanelScene scene;
        // Level 0 means not yet taken, so the prototype itself is offered; from level 1 on the
        // pool holds a copy on the mage.
        Ability& ability = c.level == 0 ? static_cast<Ability&>(scene.Prototype(c.title, c.evolvable))
                                        : scene.InPlay(c.title, c.level, c.evolvable);
        scene.LevelUp();
        // With a single ability in the pool it can stand only on the first button, so no lookup is
        // needed.
        const Transform& button = scene.Button(0);
        EXPECT_EQ(ProgressionScene::ChildIcon(button), ability.Icon);
        EXPECT_EQ(ProgressionScene::ChildText(button, 1), c.name);
        EXPECT_EQ(ProgressionScene::ChildText(button, 2), c.text);
        EXPECT_EQ(ProgressionScene::ChildText(button, 3), c.token);
    }
}

TEST(AbilitiesTest, AFirstPickPutsACopyOnTheMageAndLaterPicksUpgradeItUntilItIsUsedUp) {
    PanelScene scene;
    CountingAbility& prototype = scene.Prototype("Plain");
    scene.LevelUp();
    scene.abilities->ChooseTheAbility(0);

    // The pick swaps the pool entry from the prototype to the new copy, which is how later offers
    // come to upgrade the same object.
    auto* copy = dynamic_cast<CountingAbility*>(scene.abilities->_abilities.at(0).Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &prototype);
    EXPECT_EQ(copy->GetTransform().Parent(), &scene.mage.GetTransform());
    EXPECT_EQ(copy->Level, 1);
    EXPECT_EQ(prototype.Level, 0);  // the prototype serves the next run unchanged
    // The first pick gives level 1 without calling the upgrade, so at any level the number of
    // upgrades is one less.
    EXPECT_EQ(copy->upgrades, 0);

    // Four more picks bring the copy from level 1 to 5, and reaching 5 takes it out of the pool.
    for (int level = 2; level <= 5; ++level) {
        scene.LevelUp();
        ASSERT_EQ(scene.Offered(0), copy);
        scene.abilities->ChooseTheAbility(0);
        EXPECT_EQ(copy->Level, level);
        EXPECT_EQ(copy->upgrades, level - 1);
    }
    // Used up: out of the pool, still on the mage.
    EXPECT_TRUE(scene.abilities->_abilities.empty());
    EXPECT_EQ(copy->GetTransform().Parent(), &scene.mage.GetTransform());
}

TEST(AbilitiesTest, AnEvolvableAbilityAtLevelFourTurnsToTheEvolutionPageAndEvolvesOnce) {
    PanelScene scene;
    CountingAbility& evolving = scene.InPlay("Evolving", 4, true);
    scene.Prototype("Plain");
    scene.Prototype("Described");
    scene.LevelUp();
    // Three entries fill three buttons, so the ability is sure to be offered, but its place
    // changes from draw to draw.
    const int button = scene.ButtonOf("Evolving");
    ASSERT_GE(button, 0);

    // Picked by tapping, as a player does: each button calls the panel with its own place.
    ASSERT_EQ(scene.ui.Tap("Choice" + std::to_string(button)), TapResult::Pressed);
    EXPECT_TRUE(scene.Shown());
    EXPECT_TRUE(scene.abilities->EvolutionPageShown());
    EXPECT_FALSE(scene.abilities->ChoicePageShown());
    // Choosing the ability is only half the pick: the run stays stopped and nothing is applied
    // until an evolution is chosen.
    EXPECT_FLOAT_EQ(scene.TimeScale(), 0);
    EXPECT_EQ(evolving.upgrades, 0);
    const Transform& page = *scene.EvolutionButton(0).Parent();
    EXPECT_EQ(ProgressionScene::ChildText(page, 0), "Evolving");
    const char* names[] = {"Evo one", "Evo two", "Evo three"};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(ProgressionScene::ChildText(scene.EvolutionButton(j), 1), names[j]);
        EXPECT_EQ(ProgressionScene::ChildIcon(scene.EvolutionButton(j)), evolving.Icon);
    }

    ASSERT_EQ(scene.ui.Tap("Evolution2"), TapResult::Pressed);
    // The button's own index, counted from 0, is what reaches the ability, so the third button
    // passes 2.
    EXPECT_EQ(evolving.evolutions, std::vector<int>{2});
    // Evolving does not raise the level. The ability leaves the pool all the same, so it cannot be
    // offered for a second evolution.
    EXPECT_EQ(evolving.Level, 4);
    EXPECT_FALSE(scene.Shown());
    EXPECT_FLOAT_EQ(scene.TimeScale(), 1);
    ASSERT_EQ(scene.abilities->_abilities.size(), 2u);
    for (const auto& entry : scene.abilities->_abilities) EXPECT_NE(entry.Get(), &evolving);
}

TEST(AbilitiesTest, LockedAbilitiesAreNeverOfferedAndLaterEntriesMoveUp) {
    // The high cap leaves room for the 21 level-ups below.
    PanelScene scene(100);
    scene.Prototype("Locked", false, false);
    scene.Prototype("Plain");
    scene.Prototype("Also locked", false, false);
    scene.Prototype("Described");
    scene.Prototype("Evolving");
    // Locked entries are dropped from the pool by the time the first offer is up, and the rest
    // keep their order.
    scene.LevelUp();
    std::vector<std::string> pool;
    for (const auto& entry : scene.abilities->_abilities) pool.push_back(entry->Title);
    EXPECT_EQ(pool, (std::vector<std::string>{"Plain", "Described", "Evolving"}));

    // Using one up moves the later ones up: offers keep pointing at what they show.
    scene.abilities->_abilities.front()->Level = 4;
    scene.abilities->ChooseTheAbility(scene.ButtonOf("Plain"));
    // The draw is random, so one offer would prove little; twenty in a row must show the same two
    // abilities and leave the third button hidden.
    for (int n = 0; n < 20; ++n) {
        scene.LevelUp();
        std::set<std::string> offered;
        for (const std::string& title : scene.OfferTitles()) offered.insert(title);
        EXPECT_EQ(offered, (std::set<std::string>{"Described", "Evolving"}));
        EXPECT_FALSE(scene.ButtonShown(2));
        scene.panel->SetActive(false);
    }
}

TEST(AbilitiesTest, TheOfferHoldsDifferentAbilitiesAndAnyOfThemOnAnyButton) {
    content::ProgressionSettings everyPoint = TestProgression();
    // Levels cost one point here and the cost does not grow, so hundreds of level-ups stay cheap.
    everyPoint._startExperience = 1;
    everyPoint._increase = 0;
    PanelScene scene(1000, everyPoint);
    for (const char* title : {"A", "B", "C", "D", "E"}) scene.Prototype(title);
    std::map<std::pair<int, std::string>, int> seen;
    for (int n = 0; n < 300; ++n) {
        scene.LevelUp();
        const std::vector<std::string> offer = scene.OfferTitles();
        ASSERT_EQ(offer.size(), 3u);
        // A set drops repeats, so a size of three proves that no ability stands on two buttons at
        // once.
        EXPECT_EQ(std::set<std::string>(offer.begin(), offer.end()).size(), 3u);
        for (int i = 0; i < 3; ++i) ++seen[{i, offer[static_cast<std::size_t>(i)]}];
        // Hidden without a pick: every entry stays a prototype and the pool as it is.
        scene.panel->SetActive(false);
    }
    EXPECT_EQ(seen.size(), 15u);  // five abilities on each of three buttons
    // With an even draw an ability lands on a given button in one of five offers, about 60 times
    // in 300. The bound of 30 is half of that, low enough for chance yet high enough to expose a
    // lopsided draw.
    for (const auto& [slot, count] : seen) EXPECT_GT(count, 30) << slot.second << " on button " << slot.first;
}

TEST(AbilitiesTest, APickMakesTheMageInvulnerableForASecondUnlessItAlreadyIs) {
    PanelScene scene;
    for (const char* title : {"A", "B", "C"}) scene.Prototype(title);
    scene.LevelUp();
    scene.abilities->ChooseTheAbility(0);
    EXPECT_TRUE(scene.mage._invulnerability);
    // Checked on both sides of the one-second mark, at 0.9 and at 1.1 seconds after the pick.
    scene.Seconds(0.9);
    EXPECT_TRUE(scene.mage._invulnerability);
    scene.Seconds(0.2);
    EXPECT_FALSE(scene.mage._invulnerability);

    // Already invulnerable for longer: the pick neither shortens nor restarts that period.
    scene.mage.Invulnerability(3, false);
    scene.Seconds(1);
    scene.LevelUp();
    scene.abilities->ChooseTheAbility(0);
    // The pick comes 1 second into the 3, so this is 2.9 and the next step 3.1. Had the pick set
    // its own second the mage would be vulnerable from 2.0, and had it restarted the three they
    // would last until 4.0.
    scene.Seconds(1.9);
    EXPECT_TRUE(scene.mage._invulnerability);
    scene.Seconds(0.2);
    EXPECT_FALSE(scene.mage._invulnerability);
}

TEST(AbilitiesTest, PicksMadeWhileTheMageLiesDeadTakeEffectAsIfItWereAlive) {
    // A shot in flight levels the mage up during its death delay; the revival brings it back.
    struct Case {
        const char* pickedAlive;  // before the death: nothing, another ability, or Haste itself
        int hasteLevel;
        float speed;  // base 4
    };
    const auto run = [](const Case& c) {
        PanelScene scene;
        GameObject& prototype = scene.world.CreatePrototype(Ability::PrototypeName("Haste"));
        // A real Haste is registered by hand, because the scene's Prototype helper makes
        // CountingAbility objects and this test needs the effect on the mage's speed.
        Haste& haste = prototype.AddComponent<Haste>([](Haste& h) {
            h.Title = "Haste";
            h.Icon = std::make_shared<Sprite>();
        });
        scene.store->Set(haste.Key(), 2);
        scene.abilities->_abilities.emplace_back(haste);
        scene.Prototype("Plain");
        // The pool holds two abilities, so both are on offer at every level-up and the lookup
        // finds the title. A failed ASSERT inside the lambda leaves the lambda, not the test.
        const auto pick = [&](const std::string& title) {
            scene.LevelUp();
            scene.Frames(1);
            ASSERT_NE(scene.ButtonOf(title), -1);
            scene.abilities->ChooseTheAbility(scene.ButtonOf(title));
        };
        if (*c.pickedAlive) {
            pick(c.pickedAlive);
            scene.Seconds(1.1);  // past the pick's invulnerability
        }
        scene.mage.Death();
        // The first of these puts a copy on the dead mage, or upgrades the one it already has, and
        // the second upgrades it again; the revival must keep the result.
        pick("Haste");
        pick("Haste");
        scene.mage.Revival();
        scene.Frames(1);
        const std::vector<Haste*> copies = scene.world.FindObjectsOfType<Haste>();
        // One copy means the second pick upgraded the first one's object and the revival did not
        // add another; the prototype is not counted.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0]->Level, c.hasteLevel);
        EXPECT_EQ(&copies[0]->GetTransform().Parent()->Object(), &scene.mage.Object());
        EXPECT_NEAR(scene.mage.Speed, c.speed, 1e-5f);
    };
    for (const Case& c : {Case{"", 2, 4.8f}, Case{"Plain", 2, 4.8f}, Case{"Haste", 3, 5.2f}}) {
        SCOPED_TRACE(std::string("picked alive: ") + c.pickedAlive);
        run(c);
    }
}

TEST(AbilitiesTest, APendingLevelUpOpensAFreshOfferAsThePanelCloses) {
    PanelScene scene;
    for (const char* title : {"A", "B", "C", "D"}) scene.Prototype(title);
    Experience& bar = *scene.experience;
    bar.AddExperience(40);  // 10 for the first level-up, 15 for the second, 15 left toward 20
    // Both level-ups are already paid for, but the second waits while the panel is open.
    ASSERT_EQ(bar._indexLevel, 1);
    // The title is saved first because the pick draws a new offer, after which button 0 may show
    // something else.
    const std::string picked = scene.Offered(0)->Title;
    scene.abilities->ChooseTheAbility(0);
    // The panel is open again with no frame run in between, so the waiting level-up is taken
    // inside the pick itself and the run does not move on for a moment.
    EXPECT_TRUE(scene.Shown());
    EXPECT_FLOAT_EQ(scene.TimeScale(), 0);
    EXPECT_EQ(bar._indexLevel, 2);
    EXPECT_EQ(scene.abilities->_level, 2);
    EXPECT_EQ(scene.levelText->GetText(), "2/7");
    // The offer was drawn again: the picked ability now stands there as the copy in play.
    ASSERT_EQ(scene.OfferTitles().size(), 3u);
    // Four abilities compete for three buttons, so the picked one may be missing from the new
    // offer; its level is checked where it does appear.
    for (const Ability* offered : scene.abilities->Offer()) {
        if (offered->Title == picked) {
            EXPECT_EQ(offered->Level, 1);
        }
    }
    // The 15 points left fall short of the 20 the next level costs, so this time the panel closes,
    // and the points are kept.
    scene.abilities->ChooseTheAbility(0);
    EXPECT_FALSE(scene.Shown());
    EXPECT_FLOAT_EQ(bar._experience, 15);
}

TEST(AbilitiesTest, ASmallPoolHidesTheSpareButtonsAndAnEmptyOneLetsTheRunGoOn) {
    PanelScene scene;
    scene.Prototype("A");
    scene.Prototype("B");
    Experience& bar = *scene.experience;
    scene.LevelUp();
    EXPECT_TRUE(scene.ButtonShown(0));
    EXPECT_TRUE(scene.ButtonShown(1));
    EXPECT_FALSE(scene.ButtonShown(2));
    scene.abilities->ChooseTheAbility(2);  // nothing there: nothing happens
    EXPECT_TRUE(scene.Shown());

    // Both used up.
    for (auto& entry : scene.abilities->_abilities) entry->Level = 4;
    scene.abilities->ChooseTheAbility(0);
    scene.LevelUp();
    scene.abilities->ChooseTheAbility(0);
    ASSERT_TRUE(scene.abilities->_abilities.empty());

    scene.LevelUp();
    // The experience bar still counts its third level, but with nothing to offer the panel is not
    // shown, so its own count stays at 2 and time is not stopped.
    EXPECT_EQ(bar._indexLevel, 3);
    EXPECT_FALSE(scene.Shown());
    EXPECT_FLOAT_EQ(scene.TimeScale(), 1);
    EXPECT_EQ(scene.abilities->_level, 2);
}

TEST(AbilitiesTest, ShowingTriggersTheVignetteOfTheMainCamera) {
    PanelScene scene;
    for (const char* title : {"A", "B", "C"}) scene.Prototype(title);
    const Animator& animator = *scene.camera.GetComponent<Animator>();
    // One frame lets the animator enter its resting state, so that the later check shows a change
    // caused by the level-up.
    scene.Frames(1);
    EXPECT_TRUE(animator.IsInState("Rest"));
    scene.LevelUp();
    scene.Frames(1);  // the run stands still; the camera's animator runs in real time
    EXPECT_TRUE(animator.IsInState("Vignette"));
}

}  // namespace
}  // namespace rw::test
