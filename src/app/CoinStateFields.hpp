// CoinStateFields: the "coins" field of the state line — the balance in the progress store
// ("stored") and the coins paid out by game-over screens but not yet flown into the menu's
// counter ("pending"). Shown in the menu and the map scenes.
#pragma once

#include "app/StateLine.hpp"

namespace rw::app {

void AddCoinStateFields(StateLine& line);

}  // namespace rw::app
