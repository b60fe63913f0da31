#include "endgame/CoinsAd.hpp"

#include "endgame/GameOver.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"

namespace rw {

void CoinsAd::OnCreate() {
    _gameOver = GetWorld().FindObjectOfType<GameOver>(true);
}

void CoinsAd::OnStart() {
    World& world = GetWorld();
    // The handler is attached here only: a CoinsAd disabled and enabled again no longer pays.
    rewardedAd.CreateAndLoad(world, rewardedUnitId);
    rewardedAd.Attach(world, [gameOver = _gameOver] {
        if (GameOver* g = gameOver.Get()) g->Get2XCoins();
    });
}

void CoinsAd::OnDisable() {
    rewardedAd.Detach();
}

void CoinsAd::OnUpdate() {
    if (Button* button = _button.Get()) button->interactable = rewardedAd.IsLoaded();
}

void CoinsAd::ShowAd() {
    rewardedAd.ShowIfLoaded();
}

}  // namespace rw
