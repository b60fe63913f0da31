// AdsClient: the advertisements service. The game initialises it once from the menu and creates
// one advertisement per place for the unit identifier configured for that place (AdUnits).
#pragma once

#include "platform/services/AdsInitializationStatus.hpp"
#include "platform/services/InterstitialAd.hpp"
#include "platform/services/RewardedAd.hpp"

#include <functional>
#include <memory>
#include <string>

namespace rw {

class World;

class AdsClient {
public:
    virtual ~AdsClient() = default;

    /// Prepares the client; `completion` is called on the main thread once it is ready.
    virtual void Initialize(std::function<void(const AdsInitializationStatus&)> completion) = 0;

    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(std::string unitId) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewarded(std::string unitId) = 0;

    /// An advertisement covers the screen now (shown and not yet closed).
    virtual bool ShowingFullScreen() const { return false; }
};

/// Whether the world's ads client has an advertisement on screen (false without a client): what
/// the menu's rewards wait for, so they do not play out behind it.
bool AdvertisementCovers(const World& world);

}  // namespace rw
