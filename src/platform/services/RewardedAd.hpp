// RewardedAd: a full-screen advertisement that reports an earned reward when it was watched to
// the end; closed early, it reports nothing. Revival and doubled coins use one each.
#pragma once

#include "platform/services/AdReward.hpp"
#include "platform/services/FullScreenAd.hpp"

#include <functional>

namespace rw {

class RewardedAd : public FullScreenAd {
public:
    using RewardHandler = std::function<void(RewardedAd& sender, const AdReward& reward)>;
    using HandlerId = int;

    /// Adds a handler for the earned reward (called on the main thread); returns its id.
    virtual HandlerId AttachEarnedReward(RewardHandler handler) = 0;

    /// Removes a handler; an unknown id is ignored.
    virtual void DetachEarnedReward(HandlerId id) = 0;
};

}  // namespace rw
