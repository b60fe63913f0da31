/*
 * Ends runs of a chosen length and kill count on the game-over screen and follows the coins to
 * three places: the stored balance, the pending total in GameOver::Coins and the counting text. A
 * run is worth (kills / 5 + seconds / 2) × the map's multiplier, truncated to whole coins, and
 * Get2XCoins adds a second payout of twice the untruncated worth. The tests call Start first, then
 * EndRun, then step past the statistics wait of about two seconds, since nothing is normally paid
 * before it. The remaining tests cover best time, the analytics report, hurrying by tap, the
 * vignette and leaving the screen.
 */
#include "endgame/GameOver.hpp"

#include "endgame/EndgameScene.hpp"
#include "records/StoreKeys.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace rw::test {
namespace {

// The two payouts are truncated separately from the same fractional base. A base of 70.95 gives 70
// and then 141, not 140, so doubled cannot be derived from first.
struct PayoutCase {
    const char* name;
    int kills;
    float time;
    float multiplier;
    int first;    // trunc(base)
    int doubled;  // trunc(2 × base)
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of its raw bytes.
void PrintTo(const PayoutCase& c, std::ostream* out) {
    *out << c.name;
}

// Frames until the first payout has been stored (the statistics wait is about two seconds).
constexpr double kUntilPaid = 2.1;

class Payouts : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(Payouts, PayTheFormulaIntoTheStoreBeforeCountingAndTheDoubledPayoutOnTop) {
    const PayoutCase run = GetParam();
    EndgameScene scene;
    scene.coinMultiplier = run.multiplier;
    scene.Start();
    // A balance other than zero shows that the payout is added to what was there and does not
    // replace it.
    scene.store.Set(StoreKeys::kCoins, 50);
    scene.EndRun(run.time, run.kills);

    // Whenever the text shows a count, the whole payout is already in the store and pending.
    for (int frame = 0; frame < 200; ++frame) {
        scene.Frames(1);
        // The text leaves "+0" only when counting starts, so the first frame that passes this test
        // is the earliest moment a player could see coins. The store must hold the full sum by
        // then, or quitting during the count would lose some. A run that pays 0 never gets in here
        // and is covered by the checks after the loop.
        if (scene.CoinsText().GetText() != "+0") {
            EXPECT_EQ(scene.StoredCoins(), 50 + run.first) << "frame " << frame;
            EXPECT_EQ(GameOver::Coins, run.first);
        }
    }
    EXPECT_TRUE(scene.Screen().PaidOut());
    EXPECT_EQ(scene.StoredCoins(), 50 + run.first);
    if (run.first > 0) {
        EXPECT_EQ(scene.CoinsText().GetText(), "+" + std::to_string(run.first));
    }

    scene.Screen().Get2XCoins();
    scene.Seconds(1.5);
    EXPECT_EQ(scene.StoredCoins(), 50 + run.first + run.doubled);
    EXPECT_EQ(GameOver::Coins, run.first + run.doubled);
    // The text ends on the doubled payout alone, while the store and the pending total hold both:
    // "+212" against 106 + 212 = 318 in the first case.
    EXPECT_EQ(scene.CoinsText().GetText(), "+" + std::to_string(run.doubled));
}

INSTANTIATE_TEST_SUITE_P(Runs, Payouts,
                         ::testing::Values(PayoutCase{"FractionsTruncate", 40, 125.9f, 1.5f, 106,
                                                      212},  // 106.425 and 212.85
                                           PayoutCase{"KillsNotAMultipleOfFive", 9, 11, 1, 7,
                                                      14},  // kills / 5 is not an integer division
                                           PayoutCase{"OnlyTheDoubledPayoutReachesOne", 3, 0, 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored balance and the pending total are limited independently, so a case can fill one to
// the top while the other still takes the whole payout.
struct SaturationCase {
    const char* name;
    std::int32_t stored;   // "Coins" before the run
    std::int32_t pending;  // GameOver::Coins before the run
    float multiplier;      // the map's
    std::int32_t storedAfter;
    std::int32_t pendingAfter;
    const char* text;  // after the first payout's count
};
void PrintTo(const SaturationCase& c, std::ostream* out) {
    *out << c.name;
}

class Saturation : public ::testing::TestWithParam<SaturationCase> {};

// 40 kills in 125.9 s pay 70.95 at multiplier 1, so 70 and then a doubled 141.
TEST_P(Saturation, CoinsStopAtTheLargest32BitValueAndNeverWrap) {
    const SaturationCase run = GetParam();
    EndgameScene scene;
    scene.coinMultiplier = run.multiplier;
    scene.Start();
    scene.store.Set(StoreKeys::kCoins, run.stored);
    GameOver::Coins = run.pending;
    scene.EndRun(125.9f, 40);
    // Long enough for the statistics wait and the count-up of about a second, so the text has
    // reached its final value.
    scene.Seconds(kUntilPaid + 1.5);
    EXPECT_EQ(scene.StoredCoins(), run.storedAfter);
    EXPECT_EQ(GameOver::Coins, run.pendingAfter);
    EXPECT_EQ(scene.CoinsText().GetText(), run.text);

    scene.Screen().Get2XCoins();
    scene.Seconds(1.5);
    // Only a lower bound: with room left the balance rises by the doubled payout, and at the limit
    // it stays equal. A wrapped sum would turn negative and fail.
    EXPECT_GE(scene.StoredCoins(), run.storedAfter) << "a doubled payout never lowers the balance";
    EXPECT_GE(GameOver::Coins, run.pendingAfter);
}

constexpr std::int32_t kMaxCoins = std::numeric_limits<std::int32_t>::max();

// BalanceNearTheTop ends 577 below the limit and must be exact, whereas BalanceAtTheTop has room
// for 5 of its 70 coins and stops at the limit. The text still says "+70" there, because it shows
// the payout and not what fitted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Saturation,
    ::testing::Values(SaturationCase{"NormalRun", 100, 0, 1, 170, 70, "+70"},
                      SaturationCase{"BalanceNearTheTop", 2147483000, 0, 1, 2147483070, 70, "+70"},
                      SaturationCase{"BalanceAtTheTop", kMaxCoins - 5, 0, 1, kMaxCoins, 70, "+70"},
                      SaturationCase{"PendingAtTheTop", 0, kMaxCoins - 5, 1, 70, kMaxCoins, "+70"},
                      // 70.95 × 1e9 is far beyond 32 bits: the payout is the largest count.
                      SaturationCase{"HugeMultiplier", 0, 0, 1e9f, kMaxCoins, kMaxCoins, "+2147483647"},
                      SaturationCase{"HugeMultiplierOnABalance", 1301, 0, 1e9f, kMaxCoins, kMaxCoins,
                                     "+2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameOverTest, NothingPaidLeavesTheTextAsItWas) {
    EndgameScene scene;
    scene.Start();
    // 3 / 5 = 0.6 truncates to 0. The screen still has to count as paid out, since leaving it
    // depends on that.
    scene.EndRun(0, 3);
    scene.Seconds(4);
    EXPECT_TRUE(scene.Screen().PaidOut());
    EXPECT_EQ(scene.StoredCoins(), 0);
    EXPECT_EQ(scene.CoinsText().GetText(), "+0");
}

TEST(GameOverTest, StatisticsShowAtOnceAndThePayoutComesAfterTwoSecondsOfRealTime) {
    EndgameScene scene;
    scene.Start();
    scene.EndRun(125.9f, 40);
    EXPECT_EQ(scene.world.Time().TimeScale(), 0);
    // 125.9 s is shown as 2 minutes and 5 whole seconds; the fraction is dropped, not rounded up
    // to 06.
    EXPECT_EQ(scene.Screen()._tokenTime.value, TokenValue("02:05"));
    EXPECT_EQ(scene.Screen()._tokenEnemiesKilled.value, TokenValue(40));
    EXPECT_FALSE(scene.Buttons().ActiveSelf());

    // Just short of the two-second wait, and the 0.2 s below carries it just past. Game time
    // stands still, so this wait can only be running on real time.
    scene.Seconds(1.9);
    EXPECT_EQ(scene.StoredCoins(), 0);
    EXPECT_FALSE(scene.Screen().PaidOut());
    scene.Seconds(0.2);
    EXPECT_EQ(scene.StoredCoins(), 70);
    EXPECT_TRUE(scene.Buttons().ActiveSelf());
}

TEST(GameOverTest, CountUpTakesAboutASecondWhateverTheAmount) {
    // Without kills these pay 5 and 1000 coins, so a count that went up by a fixed step per frame
    // could not take a second for both.
    for (const float time : {11.0f, 2000.0f}) {
        SCOPED_TRACE(time);
        EndgameScene scene;
        scene.Start();
        scene.EndRun(time, 0);
        const std::string last = "+" + std::to_string(static_cast<int>(time * 0.5f));
        scene.Seconds(kUntilPaid);
        int frames = 0;
        // The frame limit ends the loop if the text never reaches the last value; the duration
        // check below then fails instead of the test hanging.
        while (scene.CoinsText().GetText() != last && frames < 300) {
            scene.Frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames * RunScene::kFrame, 1.0, 0.1);
    }
}

TEST(GameOverTest, DoubledCountGoesOnFromThisScreensPayoutWhateverIsStillPending) {
    EndgameScene scene;
    scene.Start();
    GameOver::Coins = 500;  // earlier runs' coins not yet flown into the menu's counter
    scene.EndRun(125.9f, 40);
    scene.Seconds(kUntilPaid + 1.2);
    ASSERT_EQ(scene.CoinsText().GetText(), "+70");

    scene.Screen().Get2XCoins();
    scene.Seconds(0.25);
    // Drops the leading plus sign. A count that started from the pending total would already be
    // above 500 here, outside the range from 70 to 141.
    const int shown = std::stoi(scene.CoinsText().GetText().substr(1));
    EXPECT_GT(shown, 70);
    EXPECT_LT(shown, 141);
    scene.Seconds(1);
    EXPECT_EQ(scene.CoinsText().GetText(), "+141");  // 2 × 70.95
    EXPECT_EQ(GameOver::Coins, 500 + 70 + 141);
    EXPECT_TRUE(scene.ScreenAnimator().IsInState("Doubled"));
}

TEST(GameOverTest, ADoubledPayoutDuringTheFirstCountUpOwnsTheTextToItsEnd) {
    EndgameScene scene;
    scene.Start();
    scene.EndRun(125.9f, 40);
    scene.Seconds(kUntilPaid + 0.2);  // the first count-up is on its way to 70
    // The test means something only if the first count is still running when the doubled payout
    // arrives.
    ASSERT_LT(std::stoi(scene.CoinsText().GetText().substr(1)), 70);
    scene.Screen().Get2XCoins();
    for (int i = 0; i < 150; ++i) {
        scene.Frames(1);
        const int shown = std::stoi(scene.CoinsText().GetText().substr(1));
        // The doubled count starts from the 70 already paid, so a smaller number can only come
        // from the first count still writing.
        ASSERT_GE(shown, 70) << "the first count-up wrote over the doubled one";
    }
    EXPECT_EQ(scene.CoinsText().GetText(), "+141");
    EXPECT_EQ(GameOver::Coins, 70 + 141);
}

TEST(GameOverTest, KeyRBeforeThePayoutPaysTheRunFirstAndOnlyOnce) {
    // The spawner reloads the map on R at the end of this frame; the coins are stored by then.
    EndgameScene scene;
    scene.Start();
    scene.EndRun(125.9f, 40);
    scene.Seconds(0.5);
    ASSERT_EQ(scene.store.Get(StoreKeys::kCoins), 0);
    scene.input.KeyDown("R");
    scene.Frames(1);
    scene.input.KeyUp("R");
    EXPECT_EQ(scene.store.Get(StoreKeys::kCoins), 70);
    EXPECT_EQ(GameOver::Coins, 70);
    // Past the moment of the ordinary payout: had the early one not replaced it, the store would
    // now hold 140.
    scene.Seconds(kUntilPaid + 1.2);
    EXPECT_EQ(scene.store.Get(StoreKeys::kCoins), 70);
    EXPECT_EQ(scene.CoinsText().GetText(), "+70");
}

// An empty stored means that the map has no record yet, so whatever time the run lasted becomes
// the first one.
struct BestTime {
    std::optional<int> stored;
    float time;
    int expected;
};

TEST(GameOverTest, BestTimeOnlyImproves) {
    // Times are compared in whole seconds: 125.9 truncates to 125 and does not beat 125, 126.0
    // does, and 59.9 is recorded as 59.
    for (const BestTime c : {BestTime{125, 125.9f, 125}, BestTime{125, 126.0f, 126}, BestTime{{}, 59.9f, 59},
                             BestTime{300, 10, 300}}) {
        SCOPED_TRACE(c.time);
        EndgameScene scene;
        scene.Start();
        if (c.stored) scene.store.Set(StoreKeys::BestTime(EndgameScene::kMap), *c.stored);
        scene.EndRun(c.time, 0);
        EXPECT_EQ(scene.store.Get(StoreKeys::BestTime(EndgameScene::kMap)), c.expected);
        // The record belongs to the map played, number 2, and must not leak into another map's
        // key.
        EXPECT_FALSE(scene.store.Has(StoreKeys::BestTime(1)));
    }
}

TEST(GameOverTest, ReportsTheRunOnceInWholeMinutes) {
    for (const auto& [time, duration] : std::vector<std::pair<float, std::string>>{
             {59.9f, "Time_0"}, {60, "Time_1"}, {119.9f, "Time_1"}, {125.9f, "Time_2"}}) {
        SCOPED_TRACE(time);
        EndgameScene scene;
        scene.Start();
        scene.EndRun(time, 5);
        scene.Seconds(4);
        const AnalyticsEvent expected{"Game_End_2", {{"Game_Duration", duration}}};
        // Comparing the whole list also proves that nothing else was reported and that the event
        // was not repeated during the four seconds. The minutes are truncated, so 119.9 s is still
        // Time_1.
        EXPECT_EQ(scene.analytics.Events(), std::vector<AnalyticsEvent>{expected});
    }
}

TEST(GameOverTest, TapHurriesTheAnimationWithoutProlongingAHurry) {
    EndgameScene scene;
    scene.Start();
    scene.EndRun(30, 2);
    Animator& animator = scene.ScreenAnimator();
    EXPECT_EQ(animator.GetFloat("Speed"), 1);

    // Press and release both arrive before the next frame, so that one frame sees the complete
    // tap.
    scene.input.MouseButtonDown({10, 10});
    scene.input.MouseButtonUp({10, 10});
    scene.Frames(1);
    EXPECT_EQ(animator.GetFloat("Speed"), 3);
    scene.Seconds(0.3);
    scene.input.MouseButtonDown({10, 10});
    scene.input.MouseButtonUp({10, 10});
    scene.Frames(1);
    // The first hurry ends on its own time, 0.5 s after the first tap, not 0.5 s after the second.
    scene.Seconds(0.1);
    EXPECT_EQ(animator.GetFloat("Speed"), 3);
    // Now a little over 0.5 s after the first tap. A hurry restarted by the second tap would last
    // until about 0.8 s and still read 3.
    scene.Seconds(0.12);
    EXPECT_EQ(animator.GetFloat("Speed"), 1);
}

TEST(GameOverTest, VignetteFadesAtHalfPerSecondOfRealTime) {
    EndgameScene scene;
    scene.Start();
    Vignette& vignette = *Vignette::OfMainCamera(scene.world);
    scene.Mage().Object().SetActive(false);  // dead: it no longer drives the vignette
    vignette.SetFalloff(0.9f);
    scene.EndRun(30, 2);
    scene.Seconds(1);
    // 0.9 minus half a unit per second leaves 0.4. The next second would take it to -0.1, so the
    // exact 0 below shows that it stops there.
    EXPECT_NEAR(vignette.Falloff(), 0.4f, 0.02f);
    scene.Seconds(1);
    EXPECT_EQ(vignette.Falloff(), 0);
}

// The parameters are, in order, whether the player leaves for the menu instead of restarting, and
// whether the interstitial has loaded.
class Leaving : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(Leaving, ShowsTheInterstitialOnlyIfLoadedAndChangesSceneAtOnce) {
    const auto [toMenu, loaded] = GetParam();
    EndgameScene scene;
    scene.Start();
    EXPECT_EQ(scene.ads.Find(kInterstitialUnit), nullptr);
    scene.EndRun(30, 2);
    // The advertisement is created and requested as the screen opens, so FinishLoads has an effect
    // on it only after EndRun. The pointer stays usable after the scene change because the client
    // keeps each advertisement it made.
    ScriptedAds::Ad* interstitial = scene.ads.Find(kInterstitialUnit);
    ASSERT_NE(interstitial, nullptr);
    EXPECT_TRUE(interstitial->loadRequested);
    if (loaded) scene.ads.FinishLoads();
    scene.Seconds(kUntilPaid);

    toMenu ? scene.Screen().Menu() : scene.Screen().Restart();
    EXPECT_EQ(interstitial->shows, loaded ? 1 : 0);
    EXPECT_EQ(scene.world.Time().TimeScale(), 1);
    // The request to leave restores the time scale and shows the advertisement at once, but the
    // new scene is there only after a frame.
    scene.Frames(1);
    EXPECT_EQ(scene.world.ActiveSceneName(), toMenu ? "Menu" : "Map_2");
    EXPECT_EQ(scene.builds, toMenu ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, Leaving, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "ToMenu" : "Restart") +
                                    (std::get<1>(info.param) ? "WithAdLoaded" : "WithoutAd");
                         });

TEST(GameOverTest, CannotBeLeftBeforeTheRunsCoinsAreStored) {
    EndgameScene scene;
    scene.Start();
    scene.ads.FinishLoads();
    scene.EndRun(30, 2);
    // Repeated because EndRun has just created the interstitial. With it loaded, the zero shows
    // below mean that leaving was refused, not that there was nothing to show.
    scene.ads.FinishLoads();
    scene.Seconds(1);
    scene.Screen().Restart();
    scene.Screen().Menu();
    scene.Frames(1);
    EXPECT_EQ(scene.builds, 1);
    EXPECT_EQ(scene.world.Time().TimeScale(), 0);
    EXPECT_EQ(scene.ads.Find(kInterstitialUnit)->shows, 0);

    scene.Seconds(1.2);
    EXPECT_EQ(scene.StoredCoins(), 15);
    scene.Screen().Restart();
    scene.Frames(1);
    EXPECT_EQ(scene.builds, 2);
}

TEST(GameOverTest, MapMissingFromTheMultiplierTablePaysPlainCoins) {
    EndgameScene scene;
    scene.Start();
    // Has to come after Start, which fills the table itself. With no entry the multiplier counts
    // as 1, so 20 s pay 10; using map 1's entry would pay 15.
    MenuController::_coinMultiplier = {1.5f};  // map 2 has no entry
    scene.EndRun(20, 0);
    scene.Seconds(kUntilPaid);
    EXPECT_EQ(scene.StoredCoins(), 10);
}

}  // namespace
}  // namespace rw::test
