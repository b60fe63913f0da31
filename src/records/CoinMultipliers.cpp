/*
 * Looks up multipliers by one-based map number, with bounds checked.
 */
#include "records/CoinMultipliers.hpp"

#include <cstddef>

namespace rw {

std::optional<float> CoinMultipliers::Of(int mapNumber) {
    // Testing below 1 first keeps negatives out of the unsigned cast.
    if (mapNumber < 1 || static_cast<std::size_t>(mapNumber) > table.size()) return std::nullopt;
    return table[static_cast<std::size_t>(mapNumber - 1)];
}

}  // namespace rw
