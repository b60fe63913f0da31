#include "endgame/GameOver.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Vignette.hpp"
#include "platform/services/AdRequest.hpp"
#include "platform/services/AdsClient.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/Text.hpp"
#include "records/AnalyticsEvents.hpp"
#include "records/CoinMultipliers.hpp"
#include "records/StoreKeys.hpp"
#include "run/Score.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace rw {
namespace {

constexpr float kStatisticsSeconds = 2;
constexpr float kVignetteFadePerSecond = 0.5f;
constexpr std::string_view kSpeed = "Speed";
constexpr std::string_view kButtonsTrigger = "Buttons";
constexpr std::string_view kMenuScene = "Menu";

float CoinMultiplier(int mapNumber) {
    if (const auto multiplier = CoinMultipliers::Of(mapNumber)) return *multiplier;
    // A map outside the table is a configuration fault; the run still pays its plain coins.
    log::InfoOnce("coin-multiplier-" + std::to_string(mapNumber),
                  "game over: no coin multiplier for map " + std::to_string(mapNumber) + "; paying with 1");
    return 1;
}

}  // namespace

void GameOver::OnCreate() {
    _animator = GetComponent<Animator>();
}

void GameOver::OnEnable() {
    World& world = GetWorld();
    const int map = world.ActiveSceneIndex();
    // Nothing waits for the load.
    interstitialAd.Reset();
    if (AdsClient* client = world.Service<AdsClient>(); client && !interstitialUnitId.empty()) {
        interstitialAd.Reset(client->CreateInterstitial(interstitialUnitId));
        if (interstitialAd) interstitialAd->Load(AdRequest{});
    }
    _vignette = Vignette::OfMainCamera(world);
    const int time = static_cast<int>(Score::Time);
    _tokenTime.SetValue(world, Score::GetTime(time));
    _tokenEnemiesKilled.SetValue(world, Score::enemiesKilled);
    // An equal time is no better.
    if (ProgressStore* store = world.Service<ProgressStore>()) {
        const std::string key = StoreKeys::BestTime(map);
        if (store->Get(key) < time) store->Set(key, time);
    }
    AnalyticsEvents::Send(world, AnalyticsEvents::GameEnd(map, time));
    StartSequence(StatisticsWait());
}

void GameOver::OnUpdate() {
    const World& world = GetWorld();
    const float dt = world.Time().UnscaledDeltaTime();
    // The vignette the death left near full fades out.
    if (Vignette* vignette = _vignette.Get()) {
        vignette->SetFalloff(Clamp01(vignette->Falloff() - kVignetteFadePerSecond * dt));
    }
    const Input* input = Input::Of(world);
    if (input && input->PointerReleased()) StartSequence(Hurry());
    // The key R reloads the map at the end of this frame (the spawner's key); during the wait
    // before the payout that would lose the run's coins, so they are paid now.
    if (input && input->GetKeyDown("R") && !_paidOut) PayIn(1);
}

Sequence GameOver::StatisticsWait() {
    co_await NextFrame{};
    float elapsed = 0;
    do {
        elapsed += GetWorld().Time().UnscaledDeltaTime();
        co_await NextFrame{};
    } while (!(elapsed > kStatisticsSeconds));
    StartSequence(Payout(0, 1));
}

Sequence GameOver::Payout(float startCount, float multiplier) {
    co_await NextFrame{};
    // The first payout was made already when the key R came during the statistics wait (and
    // the map did not reload): it is only counted up.
    const bool paidEarly = multiplier == 1 && _paidOut;
    const std::int32_t received = paidEarly ? _paidThisShowing : PayIn(multiplier);
    // One count-up at a time shows the coins: a later payout's takes the text over, so the last
    // figure shown is the last payout's. A count from 0 takes about a second whatever the
    // amount, and ends exactly on it.
    const std::uint32_t countUp = ++_countUps;
    const auto target = static_cast<float>(received);
    if (startCount < target) {
        if (AudioSource* sound = _countSound.Get()) sound->Play();
    }
    float count = startCount;
    while (count < target && countUp == _countUps) {
        count = std::min(count + GetWorld().Time().UnscaledDeltaTime() * target, target);
        if (Text* text = _textCoins.Get()) text->SetText(fmt::format("+{}", TruncateToInt32(count)));
        co_await NextFrame{};
    }
}

std::int32_t GameOver::PayIn(float multiplier) {
    World& world = GetWorld();
    // Single precision throughout, and the kills divided as a real number.
    const float bracket = static_cast<float>(Score::enemiesKilled) / 5.0f + Score::Time * 0.5f;
    const float coins = multiplier * bracket * CoinMultiplier(world.ActiveSceneIndex());
    // A huge run or multiplier pays the most coins 32 bits hold, never a wrapped negative count.
    const std::int32_t received = TruncateToInt32(coins);
    // The coins are safe in the store before any counting shows.
    Coins = SaturatingAdd(Coins, received);
    if (ProgressStore* store = world.Service<ProgressStore>()) {
        store->Set(StoreKeys::kCoins, SaturatingAdd(store->Get(StoreKeys::kCoins), received));
    }
    _paidThisShowing = SaturatingAdd(_paidThisShowing, received);
    if (!_paidOut) {
        _paidOut = true;
        if (GameObject* buttons = _buttons.Get()) buttons->SetActive(true);
    }
    return received;
}

void GameOver::Get2XCoins() {
    // The doubled count goes on from what this screen has shown paid.
    StartSequence(Payout(static_cast<float>(_paidThisShowing), 2));
    if (Animator* animator = _animator.Get()) animator->SetTrigger(kButtonsTrigger);
}

Sequence GameOver::Hurry() {
    Animator* animator = _animator.Get();
    // A hurry that runs is not prolonged.
    if (!animator || animator->GetFloat(kSpeed) != 1) co_return;
    animator->SetFloat(kSpeed, _speed);
    co_await WaitRealSeconds{_duration};
    if (Animator* still = _animator.Get()) still->SetFloat(kSpeed, 1);
}

void GameOver::Restart() {
    Leave(GetWorld().ActiveSceneName());
}

void GameOver::Menu() {
    Leave(kMenuScene);
}

void GameOver::Leave(std::string_view scene) {
    if (!_paidOut) return;
    World& world = GetWorld();
    if (!world.SceneIndexOf(scene)) {
        log::InfoOnce("game-over-no-scene",
                      "game over: there is no scene '" + std::string(scene) + "' to go to");
        return;
    }
    // The advertisement covers the screen while the next scene comes up; nothing waits for it.
    interstitialAd.ShowIfLoaded();
    world.LoadScene(scene);
    world.SetTimeScale(1);
}

}  // namespace rw
