// LocalAdsClient: the ads client of this build. It stands in for an ad network: loads finish at
// once, after about two seconds, or never (per --ads), and a shown advertisement occupies the
// screen for a countdown. Watched to the end, a rewarded one reports its reward; closed early
// (AdCloseButton, `ad close`), it reports nothing.
//
// Every report (initialised, loaded, reward, closed) is posted to the MainThreadQueue, so handlers
// run on the main thread when the world drains the queue at the start of a frame. A delayed load
// is waited out as a network's is, by the ReportTimer off the main thread on the wall clock;
// a headless run asks for the frames' clock instead (Settings::loadsOnFrameClock), counted by
// Advance, so that with delayed advertisements it plays the same under a seed however fast the
// machine steps its frames. The app advances the countdown each frame with its real dt; the SDL
// backend draws the overlay from OnScreen().
// The client must be destroyed before the queue it posts to; advertisements may outlive neither.
#pragma once

#include "platform/core/MainThreadQueue.hpp"
#include "platform/services/AdLoadMode.hpp"
#include "platform/services/AdUnits.hpp"
#include "platform/services/AdsClient.hpp"
#include "platform/services/ReportTimer.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rw {

class LocalAdsClient final : public AdsClient {
public:
    struct Settings {
        AdLoadMode mode = AdLoadMode::Instant;
        std::chrono::milliseconds loadDelay{2000};  // for AdLoadMode::Delayed
        float watchSeconds = 5.0f;                  // countdown until the reward
        bool loadsOnFrameClock = false;             // delayed loads counted by Advance, not the wall clock
    };

    /// What the overlay shows while an advertisement is on screen.
    struct OnScreenState {
        std::string unitId;
        bool rewarded = false;
        float secondsLeft = 0;
    };

    LocalAdsClient(MainThreadQueue& queue, AdUnits units, Settings settings);
    ~LocalAdsClient() override;

    LocalAdsClient(const LocalAdsClient&) = delete;
    LocalAdsClient& operator=(const LocalAdsClient&) = delete;

    void Initialize(std::function<void(const AdsInitializationStatus&)> completion) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(std::string unitId) override;
    std::unique_ptr<RewardedAd> CreateRewarded(std::string unitId) override;

    /// The advertisement on screen, if any.
    std::optional<OnScreenState> OnScreen() const;
    bool ShowingFullScreen() const override { return OnScreen().has_value(); }

    /// Runs the countdown (and, on the frames' clock, the delayed loads) by real seconds; at the
    /// countdown's end the advertisement counts as watched.
    void Advance(float realSeconds);

    /// Ends the advertisement on screen as watched to the end. False when none is on screen.
    bool FinishWatching();

    /// Ends the advertisement on screen early: no reward. False when none is on screen.
    bool Close();

    const AdUnits& Units() const { return _units; }

private:
    struct AdState;
    class Interstitial;
    class Rewarded;

    struct Showing {
        std::weak_ptr<AdState> ad;
        OnScreenState state;
    };
    struct PendingLoad {
        std::weak_ptr<AdState> ad;
        float secondsLeft = 0;
    };

    void StartLoad(const std::shared_ptr<AdState>& ad);
    static std::function<void()> LoadReport(std::weak_ptr<AdState> ad);
    void StartShow(const std::shared_ptr<AdState>& ad);
    void End(bool watched);
    void Schedule(std::chrono::steady_clock::duration delay, std::function<void()> report);

    MainThreadQueue& _queue;
    AdUnits _units;
    Settings _settings;
    std::optional<Showing> _showing;
    std::vector<PendingLoad> _pendingLoads;
    std::unique_ptr<ReportTimer> _timer;  // last: its reports may name everything above
};

}  // namespace rw
