#include "meta/Coins.hpp"

#include "endgame/GameOver.hpp"
#include "meta/Coin.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/services/AdsClient.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/Text.hpp"
#include "records/StoreKeys.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace rw {
namespace {

constexpr std::string_view kCoinClip = "Coin";

void Replay(const Ref<AnimationPlayer>& animation) {
    if (AnimationPlayer* a = animation.Get()) {
        // From its start at every call, so each arrival pops the counter anew.
        a->Stop();
        a->Play();
    }
}

}  // namespace

void Coins::OnCreate() {
    _instance = *this;
    audioSource = GetComponent<AudioSource>();
    ShowValue();
    if (Text* received = receivedCoinsText.Get()) received->SetText("+" + std::to_string(GameOver::Coins));
    if (GameOver::Coins <= 0) {
        if (Text* received = receivedCoinsText.Get()) received->Object().SetActive(false);
        return;
    }
    Replay(receivedCoinsAnimation);
}

void Coins::OnStart() {
    StartSequence(SpawnCoins());
}

void Coins::ShowValue() {
    const ProgressStore* store = GetWorld().Service<ProgressStore>();
    value = (store ? store->Get(StoreKeys::kCoins) : 0) - GameOver::Coins;
    if (Text* text = coinsText.Get()) text->SetText(std::to_string(value));
}

void Coins::AddCoin(int coins) {
    GameOver::Coins = std::max(0, GameOver::Coins - coins);
    ShowValue();
    Replay(coinsAnimation);
    if (AudioSource* source = audioSource.Get()) source->PlayOneShot();
}

void Coins::SpendCoins(int price) {
    if (ProgressStore* store = GetWorld().Service<ProgressStore>()) {
        store->Set(StoreKeys::kCoins, store->Get(StoreKeys::kCoins) - price);
    }
    ShowValue();
    Replay(coinsAnimation);
}

Sequence Coins::SpawnCoins() {
    // The coins fly where the player sees them: after the leaving advertisement has closed.
    while (AdvertisementCovers(GetWorld())) co_await NextFrame{};
    const int pending = GameOver::Coins;
    if (pending <= 0) co_return;
    // Single precision, as the counts are specified: 1001 gives 51, capped to 50.
    const int count = static_cast<int>(std::clamp(std::ceil(static_cast<float>(pending) / kCoinsPerSprite),
                                                  0.0f, static_cast<float>(kMaxFlyingCoins)));
    // The shares add up to at least the pending count; AddCoin's clamp absorbs the excess.
    const int share = static_cast<int>(std::ceil(static_cast<float>(pending) / static_cast<float>(count)));
    // Every payout takes the same release time.
    const float delay = durationSpawn / static_cast<float>(count);
    World& world = GetWorld();
    const GameObject* prototype = coinTemplate.Get();
    Transform* parent = GetTransform().Parent();
    GameObject* goal = target.Get();
    for (int i = 0; i < count; ++i) {
        if (!prototype) co_return;
        GameObject& copy = world.Instantiate(*prototype, parent);
        Coin* coin = copy.GetComponent<Coin>();
        if (coin && goal) coin->target = goal->GetTransform();
        ++_inFlight;
        StartSequence(DestroyCoin(coin, share));
        co_await WaitSeconds{delay};
    }
}

Sequence Coins::DestroyCoin(Ref<Coin> coin, int share) {
    // The clip's length is the coin's flight time.
    float flight = 0;
    if (const Coin* c = coin.Get()) {
        if (const auto* animation = c->GetComponent<AnimationPlayer>()) flight = animation->Length(kCoinClip);
    }
    co_await WaitSeconds{flight};
    --_inFlight;
    AddCoin(share);
    if (Coin* c = coin.Get()) GetWorld().Destroy(c->Object());
}

}  // namespace rw
