#include "meta/MenuController.hpp"

#include <cstddef>

namespace rw {

std::vector<float> MenuController::_coinMultiplier;

std::optional<float> MenuController::CoinMultiplierOf(int mapNumber) {
    if (mapNumber < 1 || static_cast<std::size_t>(mapNumber) > _coinMultiplier.size()) return std::nullopt;
    return _coinMultiplier[static_cast<std::size_t>(mapNumber - 1)];
}

}  // namespace rw
