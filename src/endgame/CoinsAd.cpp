#include "endgame/CoinsAd.hpp"

#include "endgame/GameOver.hpp"
#include "platform/core/World.hpp"

namespace rw {

void CoinsAd::OnCreate() {
    _gameOver = GetWorld().FindObjectOfType<GameOver>(true);
}

void CoinsAd::OnStart() {
    // The handler is attached here only: a CoinsAd disabled and enabled again no longer pays.
    LoadWithReward([gameOver = _gameOver] {
        if (GameOver* g = gameOver.Get()) g->Get2XCoins();
    });
}

}  // namespace rw
