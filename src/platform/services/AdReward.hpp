// AdReward: the reward record a rewarded advertisement reports when it was watched to the end.
// The game's handlers perform their reward without looking at it.
#pragma once

#include <string>

namespace rw {

struct AdReward {
    std::string type;
    int amount = 0;
};

}  // namespace rw
