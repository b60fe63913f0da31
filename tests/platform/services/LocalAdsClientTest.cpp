/*
 * Runs advertisements through a local ads client and checks when they load, show, pay and close.
 * Load results, rewards and closings travel through a main thread queue, so a test sees them after
 * it drains the queue, as a game frame would. The usual order is Start, create an ad, Load, drain
 * until it is loaded, Show, then Advance, FinishWatching or Close, and drain again for the
 * handlers. Separate tests read the unit configuration and compare which places are enabled and
 * what is written to stderr.
 */
#include "TempDir.hpp"

#include "platform/services/LocalAdsClient.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace rw::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr const char* kUnits = R"({"interstitial": "unit/interstitial", "rewardedRevival": "unit/revival",
                                   "rewardedCoins": "unit/coins"})";

// Parses quietly, throwing away the warnings that an incomplete configuration causes. GoogleTest
// allows one stderr capture at a time, so don't call this while another is running.
AdUnits Units(const char* json = kUnits) {
    ::testing::internal::CaptureStderr();
    AdUnits units = AdUnits::Parse(json, "ads.json");
    ::testing::internal::GetCapturedStderr();
    return units;
}

class LocalAds : public ::testing::Test {
protected:
    // Has to come first in each test, since the client is null until then. By default the units
    // are complete and a delay, where the mode uses one, is 2 s of real time.
    void Start(AdLoadMode mode, std::chrono::milliseconds delay = 2000ms, AdUnits units = Units(),
               bool loadsOnFrameClock = false) {
        _client = std::make_unique<LocalAdsClient>(
            _queue, std::move(units),
            LocalAdsClient::Settings{mode, delay, kWatchSeconds, loadsOnFrameClock});
    }

    // Drains frame by frame, as the world does, until `done` holds or real time runs out.
    bool DrainUntil(const std::function<bool()>& done) {
        // The limit turns a lost report into a failed test instead of a hang. Draining comes
        // before the check, so done sees what this round delivered, and the short sleep lets a
        // worker run.
        for (auto until = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < until;) {
            _queue.Drain();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    std::unique_ptr<RewardedAd> LoadedRewarded(const char* unit = "unit/coins") {
        auto ad = _client->CreateRewarded(unit);
        ad->Load(AdRequest{});
        // An EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
        // The ad is returned even when it did not load.
        EXPECT_TRUE(DrainUntil([&] { return ad->IsLoaded(); }));
        return ad;
    }

    static constexpr float kWatchSeconds = 5.0f;
    MainThreadQueue _queue;  // outlives the client, which posts to it
    // Declared after the queue, so C++ destroys it first.
    std::unique_ptr<LocalAdsClient> _client;
    // Handlers raise these counters while the queue is drained on the test's own thread, so plain
    // ints are enough.
    int _rewards = 0;
    int _closes = 0;
};

TEST_F(LocalAds, WorkerReportsReachTheGameOnlyWhenTheMainThreadDrains) {
    Start(AdLoadMode::Instant);
    const auto mainThread = std::this_thread::get_id();
    // A default thread id stands for no thread, so it doubles as the sign that the callback has
    // not run yet.
    std::thread::id initializedOn;
    _client->Initialize([&](const AdsInitializationStatus& status) {
        EXPECT_TRUE(status.ready);
        initializedOn = std::this_thread::get_id();
    });
    auto ad = _client->CreateRewarded("unit/coins");
    ad->Load(AdRequest{});

    // Wait for the worker's reports without delivering them.
    for (auto until = std::chrono::steady_clock::now() + 5s;
         _queue.Empty() && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(1ms);
    // The loop ends at the first report; the extra wait gives the second one time to arrive as
    // well.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(_queue.Empty());
    EXPECT_FALSE(ad->IsLoaded()) << "a report waits in the queue until the frame starts";
    EXPECT_EQ(initializedOn, std::thread::id());

    ASSERT_TRUE(DrainUntil([&] { return ad->IsLoaded() && initializedOn != std::thread::id(); }));
    EXPECT_EQ(initializedOn, mainThread);
}

// A headless run steps frames back to back: an instant load that waited for a worker or a
// browser timer would still be missing when a script looks a frame later.
TEST_F(LocalAds, InstantReportsReachTheVeryNextFrame) {
    Start(AdLoadMode::Instant);
    bool initialized = false;
    _client->Initialize([&](const AdsInitializationStatus&) { initialized = true; });
    auto ad = _client->CreateInterstitial("unit/interstitial");
    ad->Load(AdRequest{});
    EXPECT_FALSE(ad->IsLoaded()) << "never inside the call that loads";
    EXPECT_FALSE(initialized);

    // A single drain without any waiting has to deliver both reports.
    _queue.Drain();
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_TRUE(initialized);
}

// The two ways an advertisement is watched to the end: the countdown runs out, or a script says
// `ad watch`.
class WatchedToTheEnd : public LocalAds, public ::testing::WithParamInterface<bool> {};

// The parameter picks the ending: true lets the countdown run out, false calls FinishWatching with
// one second left. Everything before and after is the same for both.
TEST_P(WatchedToTheEnd, PaysOnceOnTheMainThreadAndIsUsedUp) {
    const bool byCountdown = GetParam();
    Start(AdLoadMode::Instant);
    auto ad = LoadedRewarded();
    // Set by the handler and compared with the ad's address later, to show that the reward names
    // the ad that earned it.
    const RewardedAd* sender = nullptr;
    std::thread::id rewardedOn;
    ad->AttachEarnedReward([&](RewardedAd& from, const AdReward&) {
        ++_rewards;
        sender = &from;
        rewardedOn = std::this_thread::get_id();
    });
    ad->SetClosedHandler([&] { ++_closes; });

    ad->Show();
    ASSERT_TRUE(_client->OnScreen());
    EXPECT_EQ(_client->OnScreen()->unitId, "unit/coins");
    EXPECT_TRUE(_client->OnScreen()->rewarded);
    EXPECT_FALSE(ad->IsLoaded()) << "shown means no longer loaded";

    // Watching takes 5 s, so advancing by 4 leaves 1 on the countdown.
    _client->Advance(kWatchSeconds - 1);
    _queue.Drain();
    ASSERT_TRUE(_client->OnScreen());
    EXPECT_FLOAT_EQ(_client->OnScreen()->secondsLeft, 1.0f);
    EXPECT_EQ(_rewards, 0) << "no reward before the end";

    if (byCountdown) {
        // Overshoots the remaining second by half a second; the surplus must not cause a second
        // reward.
        _client->Advance(1.5f);
    } else {
        EXPECT_TRUE(_client->FinishWatching());
    }
    EXPECT_FALSE(_client->OnScreen());
    EXPECT_EQ(_rewards, 0) << "the report waits for the next frame";
    _queue.Drain();
    EXPECT_EQ(_rewards, 1);
    EXPECT_EQ(_closes, 1);
    EXPECT_EQ(sender, ad.get());
    EXPECT_EQ(rewardedOn, std::this_thread::get_id());

    // Used up: showing it again, or ending "it" again, pays nothing more.
    ad->Show();
    EXPECT_FALSE(_client->OnScreen());
    EXPECT_FALSE(_client->FinishWatching());
    // Twice the watching time passes with nothing on screen, so a countdown left running would
    // show up as another reward or closing.
    _client->Advance(kWatchSeconds * 2);
    _queue.Drain();
    EXPECT_EQ(_rewards, 1);
    EXPECT_EQ(_closes, 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, WatchedToTheEnd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Countdown" : "FinishWatching"; });

TEST_F(LocalAds, ClosedEarlyPaysNothing) {
    Start(AdLoadMode::Instant);
    auto ad = LoadedRewarded();
    ad->AttachEarnedReward([&](RewardedAd&, const AdReward&) { ++_rewards; });
    ad->SetClosedHandler([&] { ++_closes; });
    ad->Show();
    // Stops at 4.9 of 5 seconds, just short of earning the reward.
    _client->Advance(kWatchSeconds - 0.1f);
    EXPECT_TRUE(_client->Close());
    EXPECT_FALSE(_client->OnScreen());
    // Time that passes after the closing must not complete the ad that was closed.
    _client->Advance(kWatchSeconds);
    _queue.Drain();
    EXPECT_EQ(_rewards, 0);
    EXPECT_EQ(_closes, 1);

    ad->Show();  // pressing the button again does nothing
    EXPECT_FALSE(_client->OnScreen());
    EXPECT_FALSE(_client->Close());
}

// One way for an ad to be not loaded when it is shown. The name becomes part of the test's name.
struct NotLoaded {
    const char* name;
    AdLoadMode mode;
    const char* unit;
};
// GoogleTest finds this by the argument's namespace, so it has to stay next to the struct. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const NotLoaded& c, std::ostream* out) {
    *out << c.name;
}

class NotLoadedAd : public LocalAds, public ::testing::WithParamInterface<NotLoaded> {};

TEST_P(NotLoadedAd, ShowingDoesNothing) {
    // The coins place is left out of the configuration, and the 2 s delay is far longer than the
    // 50 ms waited, so a delayed load is still pending when the ad is shown.
    Start(GetParam().mode, 2000ms,
          Units(R"({"interstitial": "unit/interstitial", "rewardedRevival": "unit/revival"})"));
    auto ad = _client->CreateRewarded(GetParam().unit);
    ad->AttachEarnedReward([&](RewardedAd&, const AdReward&) { ++_rewards; });
    ad->SetClosedHandler([&] { ++_closes; });
    ad->Load(AdRequest{});
    // Real time passes so that a worker which wrongly reports a load has the chance to do so
    // before the checks.
    std::this_thread::sleep_for(50ms);
    _queue.Drain();
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(_client->OnScreen());
    EXPECT_FALSE(_client->FinishWatching());
    _client->Advance(kWatchSeconds * 2);
    _queue.Drain();
    EXPECT_EQ(_rewards, 0);
    EXPECT_EQ(_closes, 0);
}

// The first two cases use a configured unit and vary the load mode; the last two load instantly
// and vary the unit. GoogleTest accepts only letters, digits and underscores in the generated
// names.
INSTANTIATE_TEST_SUITE_P(Cases, NotLoadedAd,
                         ::testing::Values(NotLoaded{"NeverMode", AdLoadMode::Never, "unit/revival"},
                                           NotLoaded{"StillLoading", AdLoadMode::Delayed, "unit/revival"},
                                           NotLoaded{"PlaceMissingFromConfig", AdLoadMode::Instant, ""},
                                           NotLoaded{"UnknownUnit", AdLoadMode::Instant, "unit/other"}),
                         [](const auto& info) { return std::string(info.param.name); });

// In a window a delayed load is waited out off the main thread, as a network's is: no frame time
// needs to pass, only the wall clock.
TEST_F(LocalAds, DelayedLoadsFinishAfterTheDelayOfTheWallClock) {
    Start(AdLoadMode::Delayed, 100ms);
    auto ad = _client->CreateInterstitial("unit/interstitial");
    // Taken before Load, so the measured time cannot come out shorter than the delay. There is no
    // upper bound because a busy machine may add to it.
    const auto start = std::chrono::steady_clock::now();
    ad->Load(AdRequest{});
    ASSERT_TRUE(DrainUntil([&] { return ad->IsLoaded(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
}

// Headless the delay runs on the frames' clock instead: a run whose frames are 1/60 s each
// however fast they go sees the same load times under a seed.
TEST_F(LocalAds, OnTheFrameClockDelayedLoadsFinishAfterTheDelayOfAdvancedTimeAlsoWhileAnotherIsOnScreen) {
    // The last argument moves the delay from the wall clock to the time passed to Advance.
    Start(AdLoadMode::Delayed, 100ms, Units(), true);
    auto first = _client->CreateInterstitial("unit/interstitial");
    first->Load(AdRequest{});
    // Longer than the 100 ms delay, so a load still tied to the wall clock would finish here.
    std::this_thread::sleep_for(150ms);
    _queue.Drain();
    EXPECT_FALSE(first->IsLoaded()) << "wall-clock time alone loads nothing";
    // The steps add up to 0.09 and then 0.11 s, on either side of the 0.1 s delay, so float
    // rounding cannot decide the result.
    _client->Advance(0.09f);
    _queue.Drain();
    EXPECT_FALSE(first->IsLoaded());
    _client->Advance(0.02f);
    _queue.Drain();
    ASSERT_TRUE(first->IsLoaded());

    first->Show();
    ASSERT_TRUE(_client->OnScreen());
    auto next = _client->CreateRewarded("unit/revival");
    next->Load(AdRequest{});
    // The same call drives both clocks: the load passes its 0.1 s while the countdown falls from 5
    // to 4.89 s.
    _client->Advance(0.11f);
    _queue.Drain();
    EXPECT_TRUE(next->IsLoaded());
    EXPECT_TRUE(_client->OnScreen()) << "the countdown of the shown one is not over";
}

TEST_F(LocalAds, InterstitialShowsWithoutRewardAndOneAdAtATime) {
    Start(AdLoadMode::Instant);
    auto interstitial = _client->CreateInterstitial("unit/interstitial");
    interstitial->Load(AdRequest{});
    interstitial->Load(AdRequest{});  // loaded once; the second call changes nothing
    // The helper drains the shared queue, so the interstitial's report may already be delivered
    // during this call.
    auto rewarded = LoadedRewarded("unit/revival");
    ASSERT_TRUE(DrainUntil([&] { return interstitial->IsLoaded(); }));
    interstitial->SetClosedHandler([&] { ++_closes; });

    interstitial->Show();
    rewarded->Show();  // the screen is taken
    ASSERT_TRUE(_client->OnScreen());
    EXPECT_EQ(_client->OnScreen()->unitId, "unit/interstitial");
    EXPECT_FALSE(_client->OnScreen()->rewarded);
    EXPECT_TRUE(rewarded->IsLoaded()) << "an ad that could not show stays loaded";

    // Exactly the watching time: the ad ends when the countdown reaches zero, without having to
    // pass it.
    _client->Advance(kWatchSeconds);
    _queue.Drain();
    EXPECT_EQ(_closes, 1);
    // The refused ad can be shown now without loading again, because the failed attempt did not
    // use it up.
    rewarded->Show();
    EXPECT_EQ(_client->OnScreen()->unitId, "unit/revival");
}

TEST_F(LocalAds, DetachedHandlersAreNotCalled) {
    Start(AdLoadMode::Instant);
    auto ad = LoadedRewarded();
    int kept = 0;
    // Attaching returns an id that serves to remove this one handler; the other handler on the
    // same ad has to stay.
    const auto detached = ad->AttachEarnedReward([&](RewardedAd&, const AdReward&) { ++_rewards; });
    ad->AttachEarnedReward([&](RewardedAd&, const AdReward&) { ++kept; });
    ad->DetachEarnedReward(detached);
    ad->DetachEarnedReward(12345);  // unknown ids are ignored
    ad->Show();
    _client->FinishWatching();
    _queue.Drain();
    EXPECT_EQ(_rewards, 0);
    EXPECT_EQ(kept, 1);
}

TEST_F(LocalAds, OwnersMayGoAwayWhileTheirAdLoadsShowsOrRewards) {
    Start(AdLoadMode::Instant);
    auto loading = _client->CreateRewarded("unit/coins");
    loading->Load(AdRequest{});
    // The report may be queued already or still on its way; either way it must find its ad gone
    // when the queue is drained.
    loading.reset();  // scene change before the load report
    std::this_thread::sleep_for(20ms);
    _queue.Drain();

    auto showing = LoadedRewarded();
    showing->Show();
    showing.reset();  // the overlay stays until it ends, then nothing is reported
    // The client holds what is on screen, so the overlay does not depend on the ad object that
    // opened it.
    ASSERT_TRUE(_client->OnScreen());
    EXPECT_TRUE(_client->Close());
    _queue.Drain();

    // A reward handler that destroys its own advertisement (and the handlers with it).
    auto self = LoadedRewarded();
    int laterHandler = 0;
    self->AttachEarnedReward([&](RewardedAd&, const AdReward&) {
        // Counting comes before the reset, because destroying the ad may destroy this handler
        // together with the captures it uses.
        ++_rewards;
        self.reset();
    });
    self->AttachEarnedReward([&](RewardedAd&, const AdReward&) { ++laterHandler; });
    self->Show();
    _client->FinishWatching();
    _queue.Drain();
    EXPECT_EQ(_rewards, 1);
    // Handlers run in the order they were attached, so the first one removes the ad before this
    // one's turn. The client must not go on through the list of an ad that is gone.
    EXPECT_EQ(laterHandler, 0) << "handlers of a destroyed advertisement are gone";
}

// A configuration text with what should come of it: which places end up enabled and which pieces
// of text the warnings must contain. An empty list means that nothing at all may be written to
// stderr.
struct Config {
    const char* name;
    const char* json;  // nullptr: no file at all
    bool interstitial, revival, coins;
    std::vector<std::string> warnings;
};
void PrintTo(const Config& c, std::ostream* out) {
    *out << c.name;
}

class AdsConfig : public ::testing::TestWithParam<Config> {};

TEST_P(AdsConfig, MissingOrMalformedPlacesAreDisabledWithAWarning) {
    TempDir dir;
    const auto file = dir / "ads.json";
    // A null text leaves the file unwritten, which tests the missing file rather than an empty
    // one.
    if (GetParam().json) WriteFile(file, GetParam().json);
    ::testing::internal::CaptureStderr();
    const AdUnits units = AdUnits::Load(file);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(units.Enabled(AdUnits::Place::Interstitial), GetParam().interstitial);
    EXPECT_EQ(units.Enabled(AdUnits::Place::RewardedRevival), GetParam().revival);
    EXPECT_EQ(units.Enabled(AdUnits::Place::RewardedCoins), GetParam().coins);
    for (const auto& part : GetParam().warnings) EXPECT_THAT(warnings, HasSubstr(part));
    if (GetParam().warnings.empty()) {
        EXPECT_EQ(warnings, "");
    }
}

// Text that cannot be read as an object disables all three places, while a missing or unusable
// entry disables just its own. The last case looks for rewardedCoin with its closing quote, since
// a warning about rewardedCoins would otherwise match too.
INSTANTIATE_TEST_SUITE_P(
    Files, AdsConfig,
    ::testing::Values(
        Config{"Complete", kUnits, true, true, true, {}},
        Config{"Missing", nullptr, false, false, false, {"ads.json", "disabled"}},
        Config{"Malformed", "{\"interstitial\": ", false, false, false, {"ads.json", "not valid JSON"}},
        Config{"NotAnObject", "[\"unit\"]", false, false, false, {"ads.json", "disabled"}},
        Config{"OnePlaceMissing",
               R"({"interstitial": "a", "rewardedRevival": "b"})",
               true,
               true,
               false,
               {"rewardedCoins"}},
        Config{"WrongTypeAndEmpty",
               R"({"interstitial": 7, "rewardedRevival": "", "rewardedCoins": "c"})",
               false,
               false,
               true,
               {"interstitial", "rewardedRevival"}},
        Config{"UnknownPlace",
               R"({"interstitial": "a", "rewardedRevival": "b", "rewardedCoin": "c"})",
               true,
               true,
               false,
               {"rewardedCoin\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsConfig, ShippedConfigurationEnablesEveryPlace) {
    const auto file = std::filesystem::path(RUNEWAKE_SOURCE_DIR) / "data" / "config" / "ads.json";
    ::testing::internal::CaptureStderr();
    const AdUnits units = AdUnits::Load(file);
    // Silence matters as well as the enabled places: a misspelled extra key would leave a warning
    // here.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    for (const auto place :
         {AdUnits::Place::Interstitial, AdUnits::Place::RewardedRevival, AdUnits::Place::RewardedCoins})
        EXPECT_TRUE(units.Enabled(place)) << AdUnits::KeyOf(place);
}

TEST(AdLoadMode, ParsesTheThreeModesOnly) {
    EXPECT_EQ(ParseAdLoadMode("instant"), AdLoadMode::Instant);
    EXPECT_EQ(ParseAdLoadMode("delayed"), AdLoadMode::Delayed);
    EXPECT_EQ(ParseAdLoadMode("never"), AdLoadMode::Never);
    // Matching is case-sensitive, and unknown text gives an empty result instead of a default
    // mode, so the caller has to handle it.
    EXPECT_EQ(ParseAdLoadMode("Instant"), std::nullopt);
    EXPECT_EQ(ParseAdLoadMode(""), std::nullopt);
}

}  // namespace
}  // namespace rw::test
