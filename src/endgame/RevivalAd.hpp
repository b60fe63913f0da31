// RevivalAd: the rewarded advertisement of the revival offer. It loads once, when it first
// becomes active; the revive button calls ShowAd, and a reward for watching to the end revives
// the mage through the scene's Revival. Shown once, the advertisement is used up, so a run sees
// at most one advertised revival; a later offer can only be declined.
#pragma once

#include "endgame/RewardedAdSlot.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

#include <string>

namespace rw {

class Button;
class Revival;

class RevivalAd : public Behaviour {
public:
    /// The rewarded ad unit identifier for revivals, from the build's advertisement
    /// configuration; empty disables the place.
    std::string rewardedUnitId;
    /// The revive button: usable only while the advertisement is ready (may be empty).
    Ref<Button> _button;

    /// Finds the scene's Revival, hidden or not.
    void OnCreate() override;
    /// Creates and loads the advertisement and attaches the reward.
    void OnStart() override;
    /// Detaches the reward; it is not attached again.
    void OnDisable() override;
    /// Keeps the revive button usable exactly while the advertisement is ready.
    void OnUpdate() override;

    /// Shows the advertisement if it has loaded; otherwise the press is lost.
    void ShowAd();
    bool IsReady() const { return rewardedAd.IsLoaded(); }

private:
    Ref<Revival> _revival;
    RewardedAdSlot rewardedAd;
};

}  // namespace rw
