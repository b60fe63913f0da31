// RewardedAdPlace: what the revival offer's and the game-over screen's advertisements share — a
// rewarded advertisement that loads once, when its behaviour first becomes active, with the reward
// attached at that moment only and detached whenever the behaviour is disabled, and a button
// usable exactly while the advertisement is ready. Shown once, an advertisement is used up; a
// place offered more than once (the revival, with two extra lives) loads the next at each show.
// RevivalAd and CoinsAd derive from it, each finding its target and saying what the reward does.
#pragma once

#include "endgame/RewardedAdSlot.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

#include <functional>
#include <string>

namespace rw {

class Button;

class RewardedAdPlace : public Behaviour {
public:
    /// The place's rewarded ad unit identifier, from the build's advertisement configuration;
    /// empty disables the place.
    std::string rewardedUnitId;
    /// The place's button: usable only while the advertisement is ready (may be empty).
    Ref<Button> _button;

    /// Detaches the reward; it is not attached again.
    void OnDisable() override;
    /// Keeps the button usable exactly while the advertisement is ready.
    void OnUpdate() override;

    /// Shows the advertisement if it has loaded; otherwise the press is lost.
    void ShowAd();
    bool IsReady() const { return rewardedAd.IsLoaded(); }

protected:
    /// Creates and loads the advertisement and attaches `reward`; called from the first
    /// activation only, so a place disabled and enabled again no longer pays.
    void LoadWithReward(std::function<void()> reward);
    /// Set by a place that may be offered again on the same screen, before LoadWithReward.
    bool _reloadsAfterShow = false;

private:
    RewardedAdSlot rewardedAd;
};

}  // namespace rw
