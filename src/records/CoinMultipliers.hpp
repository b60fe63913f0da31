// CoinMultipliers: every map's coin multiplier, the table the game-over screen pays a run with.
// It outlives every scene: content fills it from the maps' tuning when the program starts, so a
// map scene started without the menu finds its multiplier, and the menu refills it with the same
// values from its own map list (MenuController names it _coinMultiplier). Keeping it here lets
// the game-over screen read it without depending on the menu.
#pragma once

#include <optional>
#include <vector>

namespace rw {

struct CoinMultipliers {
    /// Element n - 1 is the multiplier of map n.
    static inline std::vector<float> table;

    /// The multiplier of map `mapNumber` (from 1), or nothing for a map the table lacks.
    static std::optional<float> Of(int mapNumber);
};

}  // namespace rw
