// RevivalAd: the rewarded advertisement of the revival offer. It loads once, when it first
// becomes active; the revive button calls ShowAd, and a reward for watching to the end revives
// the mage through the scene's Revival. Shown once, the advertisement is used up, so a run sees
// at most one advertised revival; a later offer can only be declined.
#pragma once

#include "endgame/RewardedAdPlace.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class Revival;

/// `rewardedUnitId` (the unit for revivals) and `_button` (the revive button) are
/// RewardedAdPlace's.
class RevivalAd : public RewardedAdPlace {
public:
    /// Finds the scene's Revival, hidden or not.
    void OnCreate() override;
    /// Creates and loads the advertisement and attaches the reward.
    void OnStart() override;

private:
    Ref<Revival> _revival;
};

}  // namespace rw
