// RewardedAdSlot: the rewarded advertisement of one place (the revival, the doubled coins) as
// its behaviour uses it: created and loaded once with a plain request, shown only when loaded,
// and its earned reward performed on the main thread. The local ads client already reports on
// the main thread; a client that reports on a worker thread has the reward queued for the start
// of the next frame, since the reward changes scene objects and the time scale.
#pragma once

#include "endgame/OwnedAd.hpp"
#include "platform/services/RewardedAd.hpp"

#include <functional>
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

    /// Attaches `reward` as the earned-reward handler (replacing one attached before). The
    /// reward's type and amount are not looked at.
    void Attach(World& world, std::function<void()> reward);
    /// Detaches the handler; a reward reported afterwards does nothing.
    void Detach();
    bool Attached() const { return _handler.has_value(); }

    bool Created() const { return static_cast<bool>(_ad); }
    /// Loaded and not yet shown; a shown advertisement is used up.
    bool IsLoaded() const { return _ad.IsLoaded(); }
    /// Shows the advertisement when it has loaded; otherwise the request is lost.
    void ShowIfLoaded() { _ad.ShowIfLoaded(); }

private:
    OwnedAd<RewardedAd> _ad;
    std::optional<RewardedAd::HandlerId> _handler;
};

}  // namespace rw
