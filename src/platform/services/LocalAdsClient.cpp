#include "platform/services/LocalAdsClient.hpp"

#include "platform/core/Log.hpp"

#include <algorithm>
#include <vector>

namespace rw {

// Everything here is touched on the main thread only; the timer only holds weak references
// inside the reports it posts.
struct LocalAdsClient::AdState {
    enum class Phase { Created, Loading, Loaded, Showing, Done };

    std::string unitId;
    Phase phase = Phase::Created;
    RewardedAd* rewardedOwner = nullptr;  // the live object handlers receive as sender
    std::function<void()> onClosed;
    std::vector<std::pair<RewardedAd::HandlerId, RewardedAd::RewardHandler>> rewardHandlers;
    RewardedAd::HandlerId nextHandlerId = 1;
};

class LocalAdsClient::Interstitial final : public InterstitialAd {
public:
    Interstitial(LocalAdsClient& client, std::shared_ptr<AdState> state)
        : _client(client), _state(std::move(state)) {}

    void Load(const AdRequest&) override { _client.StartLoad(_state); }
    bool IsLoaded() const override { return _state->phase == AdState::Phase::Loaded; }
    void Show() override { _client.StartShow(_state); }
    void SetClosedHandler(std::function<void()> handler) override { _state->onClosed = std::move(handler); }

private:
    LocalAdsClient& _client;
    std::shared_ptr<AdState> _state;
};

class LocalAdsClient::Rewarded final : public RewardedAd {
public:
    Rewarded(LocalAdsClient& client, std::shared_ptr<AdState> state)
        : _client(client), _state(std::move(state)) {
        _state->rewardedOwner = this;
    }
    ~Rewarded() override {
        // A report still queued must find no sender and no handlers of a destroyed owner.
        _state->rewardedOwner = nullptr;
        _state->rewardHandlers.clear();
        _state->onClosed = nullptr;
    }
    Rewarded(const Rewarded&) = delete;
    Rewarded& operator=(const Rewarded&) = delete;

    void Load(const AdRequest&) override { _client.StartLoad(_state); }
    bool IsLoaded() const override { return _state->phase == AdState::Phase::Loaded; }
    void Show() override { _client.StartShow(_state); }
    void SetClosedHandler(std::function<void()> handler) override { _state->onClosed = std::move(handler); }

    HandlerId AttachEarnedReward(RewardHandler handler) override {
        const HandlerId id = _state->nextHandlerId++;
        _state->rewardHandlers.emplace_back(id, std::move(handler));
        return id;
    }

    void DetachEarnedReward(HandlerId id) override {
        std::erase_if(_state->rewardHandlers, [id](const auto& entry) { return entry.first == id; });
    }

private:
    LocalAdsClient& _client;
    std::shared_ptr<AdState> _state;
};

LocalAdsClient::LocalAdsClient(MainThreadQueue& queue, AdUnits units, Settings settings)
    : _queue(queue), _units(std::move(units)), _settings(settings), _timer(ReportTimer::Make(queue)) {}

LocalAdsClient::~LocalAdsClient() = default;

void LocalAdsClient::Initialize(std::function<void(const AdsInitializationStatus&)> completion) {
    const bool anyUnit = _units.Enabled(AdUnits::Place::Interstitial) ||
                         _units.Enabled(AdUnits::Place::RewardedRevival) ||
                         _units.Enabled(AdUnits::Place::RewardedCoins);
    AdsInitializationStatus status{true, anyUnit ? "local advertisements" : "no ad units configured"};
    Schedule({}, [completion = std::move(completion), status = std::move(status)] {
        if (completion) completion(status);
    });
}

std::unique_ptr<InterstitialAd> LocalAdsClient::CreateInterstitial(std::string unitId) {
    auto state = std::make_shared<AdState>();
    state->unitId = std::move(unitId);
    return std::make_unique<Interstitial>(*this, std::move(state));
}

std::unique_ptr<RewardedAd> LocalAdsClient::CreateRewarded(std::string unitId) {
    auto state = std::make_shared<AdState>();
    state->unitId = std::move(unitId);
    return std::make_unique<Rewarded>(*this, std::move(state));
}

void LocalAdsClient::StartLoad(const std::shared_ptr<AdState>& ad) {
    if (ad->phase != AdState::Phase::Created) return;  // loaded once, never again
    ad->phase = AdState::Phase::Loading;
    if (_settings.mode == AdLoadMode::Never) return;
    if (!_units.Knows(ad->unitId)) {
        log::Infof("ads: unit \"{}\" is not configured; its advertisement will not load", ad->unitId);
        return;
    }
    if (_settings.mode == AdLoadMode::Delayed && _settings.loadsOnFrameClock) {
        _pendingLoads.push_back({ad, std::chrono::duration<float>(_settings.loadDelay).count()});
        return;
    }
    const auto delay =
        _settings.mode == AdLoadMode::Delayed ? _settings.loadDelay : std::chrono::milliseconds(0);
    Schedule(delay, LoadReport(ad));
}

std::function<void()> LocalAdsClient::LoadReport(std::weak_ptr<AdState> ad) {
    return [ad = std::move(ad)] {
        const auto state = ad.lock();
        if (state && state->phase == AdState::Phase::Loading) state->phase = AdState::Phase::Loaded;
    };
}

void LocalAdsClient::StartShow(const std::shared_ptr<AdState>& ad) {
    if (ad->phase != AdState::Phase::Loaded || _showing) return;
    ad->phase = AdState::Phase::Showing;
    _showing = Showing{ad, OnScreenState{ad->unitId, ad->rewardedOwner != nullptr, _settings.watchSeconds}};
}

std::optional<LocalAdsClient::OnScreenState> LocalAdsClient::OnScreen() const {
    if (!_showing) return std::nullopt;
    return _showing->state;
}

void LocalAdsClient::Advance(float realSeconds) {
    // Loads go on while an advertisement is on screen, as a network's do.
    std::erase_if(_pendingLoads, [this, realSeconds](PendingLoad& load) {
        if (load.ad.expired()) return true;
        load.secondsLeft -= realSeconds;
        if (load.secondsLeft > 0) return false;
        // Straight to the queue (this is the main thread): the load is reported in this frame.
        _queue.Post(LoadReport(load.ad));
        return true;
    });
    if (!_showing) return;
    _showing->state.secondsLeft = std::max(0.0f, _showing->state.secondsLeft - realSeconds);
    if (_showing->state.secondsLeft <= 0) End(true);
}

bool LocalAdsClient::FinishWatching() {
    if (!_showing) return false;
    End(true);
    return true;
}

bool LocalAdsClient::Close() {
    if (!_showing) return false;
    End(false);
    return true;
}

void LocalAdsClient::End(bool watched) {
    const std::shared_ptr<AdState> ad = _showing->ad.lock();
    _showing.reset();
    if (!ad) return;  // its owner went away while it was on screen
    ad->phase = AdState::Phase::Done;
    // Through the queue like every other report, so handlers run at the start of a frame and
    // never inside the button press or countdown that ended the advertisement.
    _queue.Post([weak = std::weak_ptr<AdState>(ad), watched] {
        const auto state = weak.lock();
        if (!state) return;
        if (watched && state->rewardedOwner) {
            const AdReward reward{"reward", 1};
            // Handlers may attach or detach handlers (or destroy the owner) while being called:
            // walk the ids present now and call each one that is still attached.
            std::vector<RewardedAd::HandlerId> ids;
            for (const auto& entry : state->rewardHandlers) ids.push_back(entry.first);
            for (const RewardedAd::HandlerId id : ids) {
                const auto it = std::find_if(state->rewardHandlers.begin(), state->rewardHandlers.end(),
                                             [id](const auto& entry) { return entry.first == id; });
                if (it == state->rewardHandlers.end() || !state->rewardedOwner) continue;
                const auto handler = it->second;
                handler(*state->rewardedOwner, reward);
            }
        }
        if (const auto onClosed = state->onClosed) onClosed();
    });
}

void LocalAdsClient::Schedule(std::chrono::steady_clock::duration delay, std::function<void()> report) {
    _timer->After(delay, std::move(report));
}

}  // namespace rw
