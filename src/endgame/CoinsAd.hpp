// CoinsAd: the rewarded advertisement of the game-over screen's doubled-coins button. It loads
// once, when it first becomes active; the button calls ShowAd, and a reward for watching to the
// end has the scene's GameOver pay the run's coins out again, doubled. Shown once, it is used
// up, so one showing of the screen pays the doubled coins at most once.
#pragma once

#include "endgame/RewardedAdSlot.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

#include <string>

namespace rw {

class Button;
class GameOver;

class CoinsAd : public Behaviour {
public:
    /// The rewarded ad unit identifier for doubled coins, from the build's advertisement
    /// configuration; empty disables the place.
    std::string rewardedUnitId;
    /// The doubled-coins button: usable only while the advertisement is ready (may be empty).
    Ref<Button> _button;

    /// Finds the scene's GameOver, hidden or not.
    void OnCreate() override;
    /// Creates and loads the advertisement and attaches the reward.
    void OnStart() override;
    /// Detaches the reward; it is not attached again.
    void OnDisable() override;
    /// Keeps the doubled-coins button usable exactly while the advertisement is ready.
    void OnUpdate() override;

    /// Shows the advertisement if it has loaded; otherwise the press is lost.
    void ShowAd();
    bool IsReady() const { return rewardedAd.IsLoaded(); }

private:
    Ref<GameOver> _gameOver;
    RewardedAdSlot rewardedAd;
};

}  // namespace rw
