/*
 * Drives the ability collection through a whole menu scene and checks the stored state against
 * what the panels show. An ability has no stored value while locked, 1 once newly unlocked and 2
 * once seen; opening the collection turns 1 into 2. Unlocks also raise the level cap and a count
 * of new abilities, which feeds the badge after the unlock panel closes. Changes to defaults,
 * unlock lists or ability titles are made before the menu is opened, and the store lives on when
 * the same scene is opened again.
 */
#include "MenuScene.hpp"

#include "records/StoreKeys.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rw::test {
namespace {

using ::testing::ElementsAre;

// Matches the ability's own Title, not the translated text on the row, so the same name works in
// any language. Rows without a slot or an ability are skipped, and a missing title throws so that
// the test fails naming it.
AbilitySlot& RowOf(const MenuScene& menu, const std::string& title) {
    for (Transform* row : menu.Named("List").GetTransform().Children()) {
        auto* slot = row->Object().GetComponent<AbilitySlot>();
        if (slot && slot->Ability && slot->Ability->Title == title) return *slot;
    }
    throw std::runtime_error("no row for " + title);
}
bool Locked(const AbilitySlot& row) {
    // Rows are read by child position: 1 is the title text, 2 the description and 3 the object
    // shown while locked. Reordering the row's children breaks these tests.
    return row.GetTransform().Child(3).Object().ActiveSelf();
}
bool MarkedNew(const AbilitySlot& row) {
    return row._textNew->ActiveSelf();
}

/// A row animation that plays while the row is marked new, on every collection row.
void AnimateRows(MenuScene& menu) {
    // Called after Open, when the object can be found by name, and before the collection is first
    // opened.
    menu.Named("Row").AddComponent<AnimationPlayer>(
        [](AnimationPlayer& p) { p.AddClip(AnimationClip("New", 1, WrapMode::Loop)); });
}

TEST(AbilityCollection, FirstLaunchUnlocksTheDefaultsSeenAndSetsTheCap) {
    MenuScene menu;
    menu.Open();
    AnimateRows(menu);
    EXPECT_EQ(menu.store.Get(menu.Key("Haste")), 2);
    EXPECT_EQ(menu.store.Get(menu.Key("Vitality")), 2);
    EXPECT_FALSE(menu.store.Has(menu.Key("Frost")));
    EXPECT_FALSE(menu.store.Has(StoreKeys::kNewAbilities));
    EXPECT_FALSE(menu.store.Has(StoreKeys::kOpenAbilities));
    // The cap is the number of unlocks times the value of one: two defaults at 2 each give 4.
    EXPECT_EQ(menu.store.Get(StoreKeys::kMaxLevel), 2 * 2);
    EXPECT_FALSE(menu.Shown("Badge"));

    ASSERT_TRUE(menu.Tap("CollectionButton"));
    EXPECT_TRUE(menu.Shown("CollectionPanel"));
    EXPECT_EQ(menu.TextOf("Quantity"), "2/5");
    EXPECT_EQ(menu.TextOf("MaxLevel"), "Level-ups: 4");
    EXPECT_FALSE(Locked(RowOf(menu, "Haste")));
    EXPECT_FALSE(MarkedNew(RowOf(menu, "Haste")));
    EXPECT_TRUE(Locked(RowOf(menu, "Frost")));
    EXPECT_FALSE(MarkedNew(RowOf(menu, "Frost")));
}

TEST(AbilityCollection, AnUnlockOfTwoRaisesTheCapBadgeAndMarksThemNewOnce) {
    MenuScene menu;
    // The panel has a row for each ability of the longest unlock list: three, one left empty.
    menu.maps[2].unlocks = {"Laser", "Frost", "Haste"};
    menu.Open();
    AnimateRows(menu);
    menu.Frames(1);
    const int before = menu.store.Get(StoreKeys::kMaxLevel);
    // Calls the collection directly, so no map has to be won. With a value of 2 each, the two
    // unlocks take the cap from 4 to 8.
    menu.Collection().NewAbility({menu.AbilityTitled("Frost"), menu.AbilityTitled("Laser")});
    EXPECT_TRUE(menu.NewAbilities().IsOpen());
    menu.Frames(1);
    EXPECT_TRUE(menu.Shown("NewRow0"));
    EXPECT_TRUE(menu.Shown("NewRow1"));
    EXPECT_FALSE(menu.Shown("NewRow2"));
    EXPECT_EQ(menu.TextOf("OldMaxLevel"), std::to_string(before));
    EXPECT_EQ(menu.TextOf("NewMaxLevel"), std::to_string(before + 2 * menu.abilityValue));
    // The raised cap is stored while the panel is still open; only the badge waits for it to
    // close.
    EXPECT_EQ(menu.store.Get(StoreKeys::kMaxLevel), before + 2 * menu.abilityValue);
    EXPECT_FALSE(menu.Shown("Badge"));  // only once the panel has closed

    ASSERT_TRUE(menu.Tap("NewAbilitiesCloseButton"));
    menu.Seconds(0.5);
    EXPECT_FALSE(menu.Shown("Window"));
    EXPECT_TRUE(menu.Shown("Badge"));
    EXPECT_EQ(menu.TextOf("Indicator"), "2");
    EXPECT_EQ(menu.Named("CollectionButton").GetTransform().SiblingIndex(), 0);  // beneath the panels again

    ASSERT_TRUE(menu.Tap("CollectionButton"));
    EXPECT_TRUE(MarkedNew(RowOf(menu, "Frost")));
    EXPECT_TRUE(MarkedNew(RowOf(menu, "Laser")));
    EXPECT_FALSE(MarkedNew(RowOf(menu, "Haste")));
    // The store already says seen while the rows still carry their mark: the mark belongs to this
    // one opening and is gone at the next.
    EXPECT_EQ(menu.store.Get(menu.Key("Frost")), 2);
    EXPECT_EQ(menu.store.Get(StoreKeys::kNewAbilities), 0);
    EXPECT_FALSE(menu.Shown("Badge"));
    EXPECT_EQ(menu.TextOf("Quantity"), "4/5");

    ASSERT_TRUE(menu.Tap("CollectionCloseButton"));
    ASSERT_TRUE(menu.Tap("CollectionButton"));
    EXPECT_FALSE(MarkedNew(RowOf(menu, "Frost")));
    EXPECT_FALSE(MarkedNew(RowOf(menu, "Laser")));
}

TEST(AbilityCollection, AnAbilityUnlockedTwiceCountsTwiceAndIsNewAgain) {
    MenuScene menu;
    menu.Open();
    AnimateRows(menu);
    menu.Collection().NewAbility({menu.AbilityTitled("Frost")});
    ASSERT_TRUE(menu.Tap("CollectionButton"));  // seen: 2
    ASSERT_TRUE(menu.Tap("CollectionCloseButton"));
    menu.Collection().NewAbility({menu.AbilityTitled("Frost")});
    EXPECT_EQ(menu.store.Get(menu.Key("Frost")), 1);
    // Counts unlocks, not distinct abilities. Frost twice gives 2, so the cap is worked out from 2
    // + 2 and the quantity below reads 4/5 although only three different abilities are unlocked.
    EXPECT_EQ(menu.store.Get(StoreKeys::kOpenAbilities), 2);
    EXPECT_EQ(menu.store.Get(StoreKeys::kMaxLevel), menu.abilityValue * (2 + 2));
    ASSERT_TRUE(menu.Tap("CollectionButton"));
    EXPECT_TRUE(MarkedNew(RowOf(menu, "Frost")));
    EXPECT_EQ(menu.TextOf("Quantity"), "4/5");

    // A default ability also in an unlock list goes back to seen at the next start.
    menu.Collection().NewAbility({menu.AbilityTitled("Haste")});
    EXPECT_EQ(menu.store.Get(menu.Key("Haste")), 1);
    // Opening again on the same store repeats the start, which writes 2 for each default whatever
    // was there.
    menu.Open();
    EXPECT_EQ(menu.store.Get(menu.Key("Haste")), 2);
}

// Sorting goes by the translated titles, while RowTitles returns the untranslated ones. Laser is
// displayed as Ether in English and Äther in German, which is why it leads the first list and
// comes second in the other.
TEST(AbilityCollection, UnlockedRowsComeFirstInTheTitleOrderOfTheLanguage) {
    MenuScene menu;
    menu.defaults = {"Haste", "Shield", "Laser"};
    menu.Open();
    ASSERT_TRUE(menu.Tap("CollectionButton"));
    // English: Ether, Haste, Shield | Frost, Vitality.
    EXPECT_THAT(menu.RowTitles(), ElementsAre("Laser", "Haste", "Shield", "Frost", "Vitality"));
    ASSERT_TRUE(menu.Tap("CollectionCloseButton"));

    // German: Abwehr, Äther, Eile | Frost, Lebenskraft. "Äther" sorts with A, not after Z.
    menu.Texts().SetLanguage("de");
    // The panel was closed during the language change, so this opening has to sort the rows
    // afresh.
    ASSERT_TRUE(menu.Tap("CollectionButton"));
    EXPECT_THAT(menu.RowTitles(), ElementsAre("Shield", "Laser", "Haste", "Frost", "Vitality"));
    EXPECT_EQ(RowOf(menu, "Shield").GetTransform().Child(1).Object().GetComponent<Text>()->GetText(),
              "Abwehr");
}

TEST(AbilityCollection, AMissingDescriptionShowsTheUpgradePhrase) {
    MenuScene menu;
    menu.Open();
    ASSERT_TRUE(menu.Tap("CollectionButton"));
    auto description = [](const AbilitySlot& row) {
        return row.GetTransform().Child(2).Object().GetComponent<Text>()->GetText();
    };
    // Laser has no description of its own, so the phrase is filled with its translated title,
    // Ether. The unlock panel must fall back in the same way.
    EXPECT_EQ(description(RowOf(menu, "Laser")), "More Ether");
    EXPECT_EQ(description(RowOf(menu, "Frost")), "What Frost does");
    ASSERT_TRUE(menu.Tap("CollectionCloseButton"));
    menu.Collection().NewAbility({menu.AbilityTitled("Laser")});
    menu.Frames(1);
    EXPECT_EQ(description(*menu.Named("NewRow0").GetComponent<AbilitySlot>()), "More Ether");
}

TEST(AbilityCollection, TheListGrowsRowsForAnyNumberOfAbilities) {
    MenuScene menu;
    for (int i = 0; i < 12; ++i) {
        // Suffixes run from 10 to 21, all two digits, so the titles stay distinct and sort in
        // numeric order.
        const std::string title = "Extra" + std::to_string(10 + i);
        menu.abilityTitles.push_back({title, title, title, true});
    }
    menu.Open();
    ASSERT_TRUE(menu.Tap("CollectionButton"));
    // The five usual abilities plus twelve extra ones.
    EXPECT_EQ(menu.Named("List").GetTransform().ChildCount(), 17);
    EXPECT_EQ(menu.TextOf("Quantity"), "2/17");
    const std::vector<std::string> rows = menu.RowTitles();
    EXPECT_EQ(rows[0], "Haste");
    EXPECT_EQ(rows[1], "Vitality");
    // Ether sorts before Extra10, so Laser leads the locked rows; Shield comes after the extras
    // and Frost.
    EXPECT_EQ(rows[2], "Laser");
    EXPECT_EQ(rows.back(), "Shield");
}

}  // namespace
}  // namespace rw::test
