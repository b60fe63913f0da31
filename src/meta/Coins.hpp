// Coins: the menu's coin counter, a singleton of the menu scene. It shows the balance, lets the
// shop spend coins, and flies the coins that runs have paid out since the menu was last open
// into the counter as a burst of coin sprites, each adding its share with a sound.
//
// The game-over screen pays every run's coins into the store at once and adds them to the
// pending count GameOver::Coins; the wallet only animates that difference and is the only one
// that lowers it. The shown balance is therefore always the stored "Coins" minus what is still
// pending, so coins on the way when the menu is left stay pending and fly again next time.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

#include <cstdint>

namespace rw {

class AnimationPlayer;
class AudioSource;
class Coin;
class GameObject;
class Text;

class Coins : public Behaviour {
public:
    /// Most coins one payout flies, and the coins one sprite stands for before that cap.
    static constexpr int kMaxFlyingCoins = 50;
    static constexpr float kCoinsPerSprite = 20;

    // ---- Scene values ------------------------------------------------------------------
    /// Seconds over which all flying coins are released.
    float durationSpawn = 1;
    /// One flying coin: a Coin behaviour and an animation with the clip "Coin".
    Ref<GameObject> coinTemplate;
    /// Where the coins fly to: the counter.
    Ref<GameObject> target;
    /// Played on the counter at every arrival and every purchase.
    Ref<AnimationPlayer> coinsAnimation;
    /// The shown balance.
    Ref<Text> coinsText;
    /// Played once when the menu opens with coins pending.
    Ref<AnimationPlayer> receivedCoinsAnimation;
    /// "+" and the pending count.
    Ref<Text> receivedCoinsText;

    /// The live wallet, or null outside the menu.
    static Coins* Instance() { return _instance.Get(); }
    /// The shown balance: stored "Coins" minus GameOver::Coins.
    static inline std::int32_t value = 0;

    void OnCreate() override;
    /// Starts the flight of the pending coins.
    void OnStart() override;

    /// One coin has arrived with `coins`.
    void AddCoin(int coins);
    /// Takes `price` from the store; the shop tests the balance first.
    void SpendCoins(int price);

    /// Coins on their way now (for the state line and tools).
    int CoinsInFlight() const { return _inFlight; }

private:
    Sequence SpawnCoins();
    Sequence DestroyCoin(Ref<Coin> coin, int share);
    void ShowValue();

    /// The audio source on the wallet's own object: the arrival sound.
    Ref<AudioSource> audioSource;
    int _inFlight = 0;
    static inline Ref<Coins> _instance;
};

}  // namespace rw
