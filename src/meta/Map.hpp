// Map: one map of the menu's list, in the order of the map numbers — its picture, the factor
// on the coins its runs pay, the best times its three stars need, and the abilities that come
// with it when it is unlocked. Content fills the list from data/tuning/map_<n>.json.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/render/Sprite.hpp"

#include <cstdint>
#include <vector>

namespace rw {

class Ability;

struct Map {
    /// The map's picture in the menu.
    SpritePtr Sprite;
    /// Factor on the coins a run on this map pays out; 1 means no bonus.
    float CoinMultiplier = 1;
    /// Best-time thresholds in whole seconds, one per star, in star order.
    std::vector<std::int32_t> Stars = std::vector<std::int32_t>(3, 0);
    /// Unlocked together with the map.
    std::vector<Ref<Ability>> NewAbilities;
};

}  // namespace rw
