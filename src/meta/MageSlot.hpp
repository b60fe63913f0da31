// MageSlot: one mage of the shop, in the order of the mage index (from 0) — its button in the
// shop, its price in coins, and the abilities unlocked when it is bought.
#pragma once

#include "platform/core/Handle.hpp"

#include <cstdint>
#include <vector>

namespace rw {

class Ability;
class Toggle;

struct MageSlot {
    /// The mage's button in the shop.
    Ref<rw::Toggle> Toggle;
    /// Coins.
    std::int32_t Price = 0;
    /// Unlocked when the mage is bought.
    std::vector<Ref<Ability>> NewAbilities;
};

}  // namespace rw
