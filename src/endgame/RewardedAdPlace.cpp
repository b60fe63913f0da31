/*
 * Passes the behaviour's callbacks on to the slot that owns the advertisement, and polls its
 * loaded state each update for the button.
 */
#include "endgame/RewardedAdPlace.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"

namespace rw {

void RewardedAdPlace::OnDisable() {
    rewardedAd.Detach();
}

void RewardedAdPlace::OnUpdate() {
    if (Button* button = _button.Get()) button->interactable = rewardedAd.IsLoaded();
}

void RewardedAdPlace::ShowAd() {
    rewardedAd.ShowIfLoaded(GetWorld());
}

void RewardedAdPlace::LoadWithReward(std::function<void()> reward) {
    World& world = GetWorld();
    rewardedAd.SetReloadsAfterShow(_reloadsAfterShow);
    // Attach ignores a slot without an advertisement, so creation comes first.
    rewardedAd.CreateAndLoad(world, rewardedUnitId);
    rewardedAd.Attach(world, std::move(reward));
}

}  // namespace rw
