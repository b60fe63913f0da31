// CoinsAd: the rewarded advertisement of the game-over screen's doubled-coins button. It loads
// once, when it first becomes active; the button calls ShowAd, and a reward for watching to the
// end has the scene's GameOver pay the run's coins out again, doubled. Shown once, it is used
// up, so one showing of the screen pays the doubled coins at most once.
#pragma once

#include "endgame/RewardedAdPlace.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class GameOver;

/// `rewardedUnitId` (the unit for doubled coins) and `_button` (the doubled-coins button) are
/// RewardedAdPlace's.
class CoinsAd : public RewardedAdPlace {
public:
    /// Finds the scene's GameOver, hidden or not.
    void OnCreate() override;
    /// Creates and loads the advertisement and attaches the reward.
    void OnStart() override;

private:
    Ref<GameOver> _gameOver;
};

}  // namespace rw
