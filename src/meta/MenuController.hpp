// MenuController: the menu scene's map choice. For now it holds only the coin multiplier of
// every map, which the game-over screen reads to pay out a run; the menu's own behaviour (map
// selection, stars, unlocking) joins this class when the menu scene is built.
//
// Content fills the table from the maps' tuning when the program starts, so a map scene started
// without the menu (--scene Map_2) finds its multiplier; the menu refills it with the same values.
#pragma once

#include <optional>
#include <vector>

namespace rw {

class MenuController {
public:
    /// Coin multiplier of each map: element n - 1 for map n.
    static std::vector<float> _coinMultiplier;

    /// The multiplier of map `mapNumber` (from 1), or nothing for a map the table lacks.
    static std::optional<float> CoinMultiplierOf(int mapNumber);
};

}  // namespace rw
