/*
 * Moves a rewarded advertisement through creation, loading, showing and, in a reloading slot,
 * replacement by the next one. CreateAndLoad must precede Attach, which needs an advertisement to
 * put its handler on. Each handler identifier is kept beside the advertisement that issued it, and
 * one shared reward serves both handlers.
 */
#include "endgame/RewardedAdSlot.hpp"

#include "platform/core/World.hpp"
#include "platform/services/AdRequest.hpp"
#include "platform/services/AdsClient.hpp"

#include <memory>

namespace rw {

void RewardedAdSlot::CreateAndLoad(World& world, const std::string& unitId) {
    if (_ad || _shown || unitId.empty()) return;
    AdsClient* client = world.Service<AdsClient>();
    if (!client) return;
    _unitId = unitId;
    _ad.Reset(client->CreateRewarded(unitId));
    if (_ad) _ad->Load(AdRequest{});
}

RewardedAd::HandlerId RewardedAdSlot::AttachTo(RewardedAd& ad, World& world, SharedReward reward) {
    // Attached from a behaviour's step, so this is the main thread.
    MainThreadQueue* queue = &world.Reports();
    const std::thread::id mainThread = std::this_thread::get_id();
    // The handler and a queued call each hold their own share of the reward, so the callable
    // outlives Detach clearing _reward.
    return ad.AttachEarnedReward([queue, mainThread, reward](RewardedAd&, const AdReward&) {
        if (std::this_thread::get_id() == mainThread) {
            (*reward)();
        } else {
            queue->Post([reward] { (*reward)(); });
        }
    });
}

void RewardedAdSlot::Attach(World& world, std::function<void()> reward) {
    if (!_ad || !reward) return;
    Detach();
    _reward = std::make_shared<const std::function<void()>>(std::move(reward));
    _handler = AttachTo(*_ad.Get(), world, _reward);
}

void RewardedAdSlot::Detach() {
    if (_handler && _ad) _ad->DetachEarnedReward(*_handler);
    if (_shownHandler && _shown) _shown->DetachEarnedReward(*_shownHandler);
    _handler.reset();
    _shownHandler.reset();
    _reward.reset();
}

void RewardedAdSlot::ShowIfLoaded(World& world) {
    if (!_ad.IsLoaded()) return;
    _ad->Show();
    if (!_reloads) return;
    AdsClient* client = world.Service<AdsClient>();
    if (!client) return;
    // The identifier moves along with its advertisement, so that Detach later removes each handler
    // from the object that issued it.
    _shown.Reset(_ad.Release());
    _shownHandler = _handler;
    _handler.reset();
    _ad.Reset(client->CreateRewarded(_unitId));
    if (!_ad) return;
    _ad->Load(AdRequest{});
    if (_reward) _handler = AttachTo(*_ad.Get(), world, _reward);
}

}  // namespace rw
