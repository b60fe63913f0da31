// RewardedAdSlot: the rewarded advertisement of one place (the revival, the doubled coins) as
// its behaviour uses it: created and loaded with a plain request, shown only when loaded, and its
// earned reward performed on the main thread. A shown advertisement is used up, as with every ad
// network; a slot that reloads creates and loads the next one the moment it shows one, so a
// place offered twice (two extra lives) is ready again, and the shown one keeps its reward. The local ads client already reports on
// the main thread; a client that reports on a worker thread has the reward queued for the start
// of the next frame, since the reward changes scene objects and the time scale.
#pragma once

#include "endgame/OwnedAd.hpp"
#include "platform/services/RewardedAd.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace rw {

class World;

class RewardedAdSlot {
public:
    RewardedAdSlot() = default;
    /// A copied behaviour starts with no advertisement and no handler of its own.
    RewardedAdSlot(const RewardedAdSlot&) {}
    RewardedAdSlot& operator=(const RewardedAdSlot&) = delete;

    /// Creates the advertisement for `unitId` with the world's ads client and starts loading it.
    /// Only the first call counts. An empty identifier (a place the configuration leaves out) or
    /// a world without an ads client creates nothing: the place stays disabled.
    void CreateAndLoad(World& world, const std::string& unitId);
    /// Whether a show loads the next advertisement (the revival) or uses the place up (the
    /// doubled coins, paid once per screen).
    void SetReloadsAfterShow(bool reloads) { _reloads = reloads; }

    /// Attaches `reward` as the earned-reward handler (replacing one attached before). The
    /// reward's type and amount are not looked at.
    void Attach(World& world, std::function<void()> reward);
    /// Detaches the handler (from the shown advertisement too); a reward reported afterwards
    /// does nothing, and advertisements loaded later have none.
    void Detach();
    bool Attached() const { return _handler.has_value(); }

    bool Created() const { return static_cast<bool>(_ad); }
    /// Loaded and not yet shown; a shown advertisement is used up.
    bool IsLoaded() const { return _ad.IsLoaded(); }
    /// Shows the advertisement when it has loaded; otherwise the request is lost. A reloading
    /// slot then loads the next one, with the same reward attached.
    void ShowIfLoaded(World& world);

private:
    using SharedReward = std::shared_ptr<const std::function<void()>>;
    RewardedAd::HandlerId AttachTo(RewardedAd& ad, World& world, SharedReward reward);

    OwnedAd<RewardedAd> _ad;
    std::optional<RewardedAd::HandlerId> _handler;
    // The advertisement on screen (or last shown): it still owes its reward when watched.
    OwnedAd<RewardedAd> _shown;
    std::optional<RewardedAd::HandlerId> _shownHandler;
    SharedReward _reward;
    std::string _unitId;
    bool _reloads = false;
};

}  // namespace rw
