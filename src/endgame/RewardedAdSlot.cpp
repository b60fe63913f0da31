#include "endgame/RewardedAdSlot.hpp"

#include "platform/core/World.hpp"
#include "platform/services/AdRequest.hpp"
#include "platform/services/AdsClient.hpp"

#include <memory>

namespace rw {

void RewardedAdSlot::CreateAndLoad(World& world, const std::string& unitId) {
    if (_ad || unitId.empty()) return;
    AdsClient* client = world.Service<AdsClient>();
    if (!client) return;
    _ad.Reset(client->CreateRewarded(unitId));
    if (_ad) _ad->Load(AdRequest{});
}

void RewardedAdSlot::Attach(World& world, std::function<void()> reward) {
    if (!_ad || !reward) return;
    Detach();
    // Attached from a behaviour's step, so this is the main thread.
    MainThreadQueue* queue = &world.Reports();
    const std::thread::id mainThread = std::this_thread::get_id();
    auto shared = std::make_shared<const std::function<void()>>(std::move(reward));
    _handler = _ad->AttachEarnedReward([queue, mainThread, shared](RewardedAd&, const AdReward&) {
        if (std::this_thread::get_id() == mainThread) {
            (*shared)();
        } else {
            queue->Post([shared] { (*shared)(); });
        }
    });
}

void RewardedAdSlot::Detach() {
    if (_handler && _ad) _ad->DetachEarnedReward(*_handler);
    _handler.reset();
}

}  // namespace rw
