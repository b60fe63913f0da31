#include "endgame/CoinsAd.hpp"

#include "endgame/GameOver.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"

namespace rw {

// 1.
void CoinsAd::OnCreate() { _gameOver = GetWorld().FindObjectOfType<GameOver>(true); }

void CoinsAd::OnStart() {
    World& world = GetWorld();
    // 2. The handler is attached here only.
    rewardedAd.CreateAndLoad(world, rewardedUnitId);
    rewardedAd.Attach(world, [gameOver = _gameOver] {
        // 5.
        if (GameOver* g = gameOver.Get()) g->Get2XCoins();
    });
}

// 3.
void CoinsAd::OnDisable() { rewardedAd.Detach(); }

void CoinsAd::OnUpdate() {
    if (Button* button = _button.Get()) button->interactable = rewardedAd.IsLoaded();
}

// 4.
void CoinsAd::ShowAd() { rewardedAd.ShowIfLoaded(); }

}  // namespace rw
