/*
 * Drives the game's menu through a MenuScene and checks how MenuController turns stored progress
 * into the card it shows, the stars it awards and the moment the next map opens. The tests seed
 * the in-memory store, open the menu, advance simulated time and then read the store, the shown
 * texts and the recorded analytics. The store survives a repeated Open, so a second Open within a
 * test stands for a later visit. Timed checks sit a few frames before or after the moment a step
 * is due.
 */
#include "MenuScene.hpp"

#include "records/StoreKeys.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace rw::test {
namespace {

using ::testing::ElementsAre;

// Looks the controller up on each call, so the result stays right after a reload has replaced the
// menu's objects.
std::vector<bool> Stars(const MenuScene& menu) {
    return {menu.Controller().StarShown(0), menu.Controller().StarShown(1), menu.Controller().StarShown(2)};
}

// With an empty store, opening the menu itself writes map 1 as unlocked and current. A missing
// best time is formatted as zero rather than left blank, and the thresholds 60 and 180 read 01:00
// and 03:00.
TEST(MenuController, FirstLaunchShowsMapOneWithNothingEarned) {
    MenuScene menu;
    menu.Open();
    menu.Frames(2);
    EXPECT_EQ(menu.store.Get(StoreKeys::Map(1)), 1);
    EXPECT_EQ(menu.store.Get(StoreKeys::kCurrentMap), 1);
    EXPECT_EQ(menu.Controller()._indexMap, 0);
    EXPECT_EQ(menu.TextOf("BestTime"), "00:00");
    EXPECT_EQ(menu.TextOf("MapTitle"), "Map 1");
    EXPECT_EQ(menu.TextOf("MapDescription"), "About 1");
    EXPECT_EQ(menu.TextOf("StarText0"), "01:00");
    EXPECT_EQ(menu.TextOf("StarText2"), "03:00");
    EXPECT_THAT(Stars(menu), ElementsAre(false, false, false));
    EXPECT_FALSE(menu.Shown("MapLeftButton"));
    EXPECT_FALSE(menu.Shown("MapRightButton"));
    EXPECT_FALSE(menu.Controller().IsUnlocking());  // ended in its first step
    EXPECT_TRUE(menu.analytics.Events().empty());
    // The list is static and holds one entry per map of the fixture's tuning. 1, 1.25 and 1.5 are
    // exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(MenuController::_coinMultiplier, (std::vector<float>{1, 1.25f, 1.5f}));
}

TEST(MenuController, SwitchesStepBetweenUnlockedMapsAndRefreshTheCard) {
    MenuScene menu;
    // Map and BestTime count maps from 1. Map 1 needs no key here because opening the menu writes
    // it.
    menu.store.Set(StoreKeys::Map(2), 1);
    menu.store.Set(StoreKeys::Map(3), 1);
    menu.store.Set(StoreKeys::BestTime(2), 75);
    // Star takes a zero-based star and a zero-based map, so this is the first star of map 2.
    menu.store.Set(StoreKeys::Star(0, 1), 1);
    menu.Open();
    // Map 1 has no best time, so nothing is awarded. That matters because the switches stay hidden
    // while stars are still to come.
    menu.Frames(1);
    EXPECT_TRUE(menu.Shown("MapRightButton"));
    ASSERT_TRUE(menu.Tap("MapRightButton"));
    EXPECT_EQ(menu.store.Get(StoreKeys::kCurrentMap), 2);
    EXPECT_EQ(menu.TextOf("BestTime"), "01:15");
    EXPECT_EQ(menu.TextOf("MapTitle"), "Map 2");
    EXPECT_THAT(Stars(menu), ElementsAre(true, false, false));
    EXPECT_TRUE(menu.Shown("MapLeftButton"));
    EXPECT_TRUE(menu.Shown("MapRightButton"));
    ASSERT_TRUE(menu.Tap("MapRightButton"));
    // Map 3 has thresholds of 90, 200 and 300 seconds; the middle one is 3 * 60 + 20.
    EXPECT_EQ(menu.TextOf("StarText1"), "03:20");
    EXPECT_FALSE(menu.Shown("MapRightButton"));  // no map 4
    ASSERT_TRUE(menu.Tap("MapLeftButton"));
    ASSERT_TRUE(menu.Tap("MapLeftButton"));
    EXPECT_EQ(menu.store.Get(StoreKeys::kCurrentMap), 1);
    EXPECT_FALSE(menu.Shown("MapLeftButton"));
}

// The text is compared only when the label is shown, so the case without a bonus leaves it empty.
struct BonusCase {
    float multiplier;
    bool shown;
    std::string text;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BonusCase.
void PrintTo(const BonusCase& c, std::ostream* out) {
    *out << "multiplier " << c.multiplier;
}

class BonusLabel : public ::testing::TestWithParam<BonusCase> {};

TEST_P(BonusLabel, ShowsTheExtraCoinsInPercentUnlessThereAreNone) {
    MenuScene menu;
    // Must come before Open, which passes the tuning on once. With an empty store map 1 is the
    // shown map, so its multiplier feeds the label.
    menu.maps[0].multiplier = GetParam().multiplier;
    menu.Open();
    menu.Frames(1);
    EXPECT_EQ(menu.Shown("BonusLabel"), GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(menu.TextOf("BonusText"), GetParam().text);
    }
}

// The label shows (multiplier - 1) * 100: 1.25 gives 25 and 2 gives 100, while 1 gives 0 and hides
// it. 1.2 has no exact float, so that case depends on the result coming out as a whole 20.
INSTANTIATE_TEST_SUITE_P(Multipliers, BonusLabel,
                         ::testing::Values(BonusCase{1, false, ""}, BonusCase{1.25f, true, "+25% coins"},
                                           BonusCase{1.5f, true, "+50% coins"},
                                           BonusCase{1.2f, true, "+20% coins"},
                                           BonusCase{2, true, "+100% coins"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ within the suite, so the rounded percentage serves instead
                             // of the label text.
                             const long percent = std::lround((info.param.multiplier - 1) * 100);
                             return "Percent" + std::to_string(percent);
                         });

TEST(MenuController, ABestTimeEqualToTheFirstThresholdEarnsAStarButNoUnlock) {
    MenuScene menu;
    // Reaching a threshold exactly is enough for the star. The unlock on a first star asks for
    // more: 100 on a fresh store opens map 2 in a later test, 60 does not.
    menu.store.Set(StoreKeys::BestTime(1), 60);
    menu.Open();
    menu.Frames(1);
    EXPECT_TRUE(menu.Controller().IsUnlocking());
    EXPECT_FALSE(menu.Shown("MapLeftButton"));
    menu.Seconds(menu.startDelay + menu.starDelay + 0.05);
    EXPECT_THAT(Stars(menu), ElementsAre(true, false, false));
    // Runs well past the unlock delay, so the missing key of map 2 means no unlock rather than one
    // still pending.
    menu.Seconds(2);
    EXPECT_FALSE(menu.Controller().IsUnlocking());
    EXPECT_EQ(menu.store.Get(StoreKeys::Star(0, 0)), 1);
    EXPECT_FALSE(menu.store.Has(StoreKeys::Star(1, 0)));
    EXPECT_FALSE(menu.store.Has(StoreKeys::Map(2)));
    EXPECT_THAT(menu.EventNames(), ElementsAre("Stars"));

    // A better time that reaches no new star: nothing happens.
    menu.analytics.Clear();
    // 100 lies between the thresholds 60 and 120 and the first star is already stored, so no star
    // is due. A better time alone does not open the next map.
    menu.store.Set(StoreKeys::BestTime(1), 100);
    menu.Open();
    menu.Seconds(3);
    EXPECT_TRUE(menu.analytics.Events().empty());
    EXPECT_FALSE(menu.store.Has(StoreKeys::Map(2)));

    // The visit that awards the second star unlocks the next map.
    menu.store.Set(StoreKeys::BestTime(1), 130);
    menu.Open();
    menu.Seconds(3);
    EXPECT_TRUE(menu.store.Has(StoreKeys::Map(2)));
}

TEST(MenuController, AllThreeStarsAtOnceThenTheNextMapWithItsAbilities) {
    MenuScene menu;
    menu.store.Set(StoreKeys::BestTime(1), 200);
    menu.Open();
    // The first star shows start delay + star delay after the menu opens, the others a star delay apart.
    menu.Seconds(menu.startDelay + menu.starDelay - 0.05);
    EXPECT_THAT(Stars(menu), ElementsAre(false, false, false));
    menu.Seconds(0.1);
    EXPECT_THAT(Stars(menu), ElementsAre(true, false, false));
    // The clock now stands at about 1.05 s with the second star due at 1.0. Another step of 0.25
    // keeps the same margin for the third.
    menu.Seconds(menu.starDelay);
    EXPECT_THAT(Stars(menu), ElementsAre(true, true, false));
    menu.Seconds(menu.starDelay);
    EXPECT_THAT(Stars(menu), ElementsAre(true, true, true));
    // All stars are out at about 1.30 s, yet map 2 still waits for the unlock delay, which ends at
    // 1.75; the next check falls at 1.85.
    EXPECT_FALSE(menu.store.Has(StoreKeys::Map(2)));
    menu.Seconds(menu.unlockDelay + 0.05);
    EXPECT_FALSE(menu.Controller().IsUnlocking());

    const auto& events = menu.analytics.Events();
    // An assertion, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(events.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[static_cast<std::size_t>(i)],
                  (AnalyticsEvent{"Stars", {{"Map", "Map_1"}, {"Stars", "Star_" + std::to_string(i + 1)}}}));
    }
    EXPECT_EQ(events[3], (AnalyticsEvent{"Map_Passed_1", {{"Best_Time", "Best_Time_200"}}}));
    EXPECT_EQ(menu.store.Get(StoreKeys::Map(2)), 1);
    // The unlock also moves the menu on to map 2, so the stars read below are that map's, none of
    // them earned.
    EXPECT_EQ(menu.store.Get(StoreKeys::kCurrentMap), 2);
    EXPECT_EQ(menu.TextOf("MapTitle"), "Map 2");
    EXPECT_THAT(Stars(menu), ElementsAre(false, false, false));
    EXPECT_TRUE(menu.Shown("MapLeftButton"));
    EXPECT_FALSE(menu.Shown("MapRightButton"));
    // Map 2's abilities: unlocked, counted and announced.
    EXPECT_EQ(menu.store.Get(menu.Key("Frost")), 1);
    EXPECT_EQ(menu.store.Get(menu.Key("Shield")), 1);
    // Frost and Shield stand in the list of the map just opened, not of the one just passed, and
    // each adds one to the count.
    EXPECT_EQ(menu.store.Get(StoreKeys::kNewAbilities), 2);
    EXPECT_TRUE(menu.NewAbilities().IsOpen());
    for (int k = 0; k < 3; ++k) EXPECT_EQ(menu.store.Get(StoreKeys::Star(k, 0)), 1);

    // Once the next map is unlocked the sequence ends at once for this map.
    menu.analytics.Clear();
    // The unlock left map 2 current, so map 1 has to be chosen again before the visit.
    menu.store.Set(StoreKeys::kCurrentMap, 1);
    menu.Open();
    // No frame runs after Open: with no star left to award and no unlock due, the sequence is
    // already over.
    EXPECT_FALSE(menu.Controller().IsUnlocking());
    EXPECT_TRUE(menu.Shown("MapRightButton"));
}

// A map passed on its first star used to keep its other two out of reach: once the next map was
// open, a visit ended at once whatever the best time had become.
TEST(MenuController, StarsBeatenAfterTheNextMapOpenedAreStillAwardedWithoutAnotherUnlock) {
    MenuScene menu;
    menu.store.Set(StoreKeys::Map(2), 1);
    menu.store.Set(StoreKeys::Star(0, 0), 1);
    // 130 is above 120 and below 180, so with the first star stored exactly the second one is due.
    menu.store.Set(StoreKeys::BestTime(1), 130);
    menu.Open();
    menu.Frames(1);
    // The switches stay hidden while the stars come, so the shown map stays the one awarded.
    EXPECT_TRUE(menu.Controller().IsUnlocking());
    EXPECT_FALSE(menu.Shown("MapRightButton"));
    menu.Seconds(menu.startDelay + menu.starDelay + 0.05);
    EXPECT_THAT(Stars(menu), ElementsAre(true, true, false));
    // Long enough for an unlock to have followed the star, so its absence below counts.
    menu.Seconds(menu.unlockDelay + 1);
    EXPECT_FALSE(menu.Controller().IsUnlocking());
    EXPECT_EQ(menu.store.Get(StoreKeys::Star(1, 0)), 1);
    EXPECT_FALSE(menu.store.Has(StoreKeys::Star(2, 0)));
    EXPECT_THAT(menu.EventNames(), ElementsAre("Stars"));
    EXPECT_FALSE(menu.store.Has(StoreKeys::Map(3)));
    EXPECT_EQ(menu.Controller()._indexMap, 0);
    EXPECT_FALSE(menu.NewAbilities().IsOpen());
    EXPECT_TRUE(menu.Shown("MapRightButton"));
    EXPECT_FALSE(menu.Shown("MapLeftButton"));
}

TEST(MenuController, TheLastMapNeverUnlocksButReportsItsPassing) {
    MenuScene menu;
    menu.store.Set(StoreKeys::Map(2), 1);
    menu.store.Set(StoreKeys::Map(3), 1);
    menu.store.Set(StoreKeys::kCurrentMap, 3);
    // Above map 3's first threshold of 90 and below its second of 200: one star, and so one
    // "Stars" report before the passing.
    menu.store.Set(StoreKeys::BestTime(3), 95);
    menu.Open();
    menu.Seconds(3);
    EXPECT_THAT(menu.EventNames(), ElementsAre("Stars", "Map_Passed_3"));
    EXPECT_FALSE(menu.store.Has(StoreKeys::Map(4)));
    EXPECT_EQ(menu.Controller()._indexMap, 2);
    EXPECT_FALSE(menu.NewAbilities().IsOpen());
    EXPECT_TRUE(menu.Shown("MapLeftButton"));
}

// Leaving while the sequence waits between the second star and the unlock used to leave the
// next map locked for good: the second star's key was stored, and the unlock tests its absence.
TEST(MenuController, AnUnlockCutShortIsPaidOnTheNextVisit) {
    MenuScene menu;
    menu.store.Set(StoreKeys::BestTime(1), 130);
    menu.Open();
    // At about 1.05 s the second star is stored, and the unlock is not due before 1.5 s, so the
    // menu is left inside that wait.
    menu.Seconds(menu.startDelay + 2 * menu.starDelay + 0.05);
    ASSERT_TRUE(menu.store.Has(StoreKeys::Star(1, 0)));
    ASSERT_TRUE(menu.Controller().IsUnlocking());
    ASSERT_TRUE(menu.Tap("PlayButton"));
    // The tap only asks for the scene; the change takes effect in the next frame.
    menu.Frames(1);
    ASSERT_EQ(menu.world.ActiveSceneName(), "Map_1");
    EXPECT_FALSE(menu.store.Has(StoreKeys::Map(2)));

    menu.analytics.Clear();
    menu.Open();
    // 0.55 s covers the unlock delay but not the 0.75 s before a first star, so an owed unlock
    // must skip the start and star waits.
    menu.Seconds(menu.unlockDelay + 0.05);
    EXPECT_EQ(menu.store.Get(StoreKeys::Map(2)), 1);
    EXPECT_EQ(menu.Controller()._indexMap, 1);
    EXPECT_TRUE(menu.NewAbilities().IsOpen());
    EXPECT_THAT(menu.EventNames(), ElementsAre("Map_Passed_1"));
}

// With a best time between the first two thresholds only the first star is stored; a visit left
// during the wait after it looked, on the next visit, exactly like one that earned no unlock.
TEST(MenuController, AnUnlockCutShortAfterTheFirstStarIsPaidOnTheNextVisit) {
    MenuScene menu;
    // Strictly above 60, so the first star brings an unlock, due at 1.25 s; the menu is left at
    // about 0.8 s.
    menu.store.Set(StoreKeys::BestTime(1), 100);
    menu.Open();
    menu.Seconds(menu.startDelay + menu.starDelay + 0.05);
    ASSERT_THAT(Stars(menu), ElementsAre(true, false, false));
    ASSERT_TRUE(menu.Controller().IsUnlocking());
    menu.input.KeyDown("R");
    menu.Frames(1);
    menu.input.KeyUp("R");
    menu.Frames(1);
    EXPECT_FALSE(menu.store.Has(StoreKeys::Map(2)));
    // Without this key the next visit cannot infer the owed unlock from the second star.
    EXPECT_FALSE(menu.store.Has(StoreKeys::Star(1, 0)));

    // The reloaded menu is the next visit.
    menu.analytics.Clear();
    menu.Seconds(menu.unlockDelay + 0.05);
    EXPECT_EQ(menu.store.Get(StoreKeys::Map(2)), 1);
    EXPECT_EQ(menu.Controller()._indexMap, 1);
    EXPECT_TRUE(menu.NewAbilities().IsOpen());
    EXPECT_THAT(menu.EventNames(), ElementsAre("Map_Passed_1"));
    // Paying the unlock clears its mark, so a later visit does not find it owed again.
    EXPECT_FALSE(menu.store.Has(StoreKeys::UnlockOwed(1)));
}

TEST(MenuController, PlayLoadsTheShownMapAndReportsTheChosenMage) {
    MenuScene menu;
    menu.store.Set(StoreKeys::Map(2), 1);
    menu.store.Set(StoreKeys::kMage, 1);
    menu.store.Set(StoreKeys::OwnedMage(1), 1);
    menu.store.Set(StoreKeys::kCurrentMap, 2);
    menu.Open();
    menu.Frames(1);
    ASSERT_TRUE(menu.Tap("PlayButton"));
    EXPECT_EQ(menu.analytics.Events().back(), (AnalyticsEvent{"Game_Start", {{"Mage", "1"}}}));
    menu.Frames(1);
    EXPECT_EQ(menu.world.ActiveSceneName(), "Map_2");
}

TEST(MenuController, KeyRLoadsTheMenuAgain) {
    MenuScene menu;
    menu.Open();
    menu.Frames(2);
    const Ref<MenuController> before = menu.Controller();
    menu.input.KeyDown("R");
    menu.Frames(1);
    menu.input.KeyUp("R");
    menu.Frames(1);
    EXPECT_EQ(menu.world.ActiveSceneName(), "Menu");
    // The Ref turns empty when its object is destroyed, which tells a real reload from the old
    // menu still standing.
    EXPECT_FALSE(before);
    EXPECT_NE(menu.world.FindObjectOfType<MenuController>(), nullptr);
}

TEST(MenuController, ACurrentMapBeyondTheListShowsMapOneAndTouchesNothingElse) {
    // With three maps, 0 and 4 are the nearest numbers outside the list; the others lie far beyond
    // it.
    for (const int stored : {0, 4, -7, 1000}) {
        MenuScene menu;
        menu.store.Set(StoreKeys::kCurrentMap, stored);
        // Below the first threshold of 60, so no award changes the store and blurs what is
        // checked.
        menu.store.Set(StoreKeys::BestTime(1), 30);
        menu.store.Set(StoreKeys::kCoins, 55);
        menu.Open();
        menu.Seconds(2);
        EXPECT_EQ(menu.Controller()._indexMap, 0) << stored;
        EXPECT_EQ(menu.store.Get(StoreKeys::kCurrentMap), 1) << stored;
        EXPECT_EQ(menu.store.Get(StoreKeys::BestTime(1)), 30);
        EXPECT_EQ(menu.store.Get(StoreKeys::kCoins), 55);
        EXPECT_EQ(menu.TextOf("MapTitle"), "Map 1");
    }
}

}  // namespace
}  // namespace rw::test
