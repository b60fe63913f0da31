// CoinStateFields: the "coins" field of the state line — the balance in the progress store
// ("stored") and the coins paid out by game-over screens but not yet flown into the menu's
// counter ("pending"). Shown in every scene that has a progress store.
#pragma once

#include "app/StateLine.hpp"

namespace rw::app {

void AddCoinStateFields(StateLine& line);

}  // namespace rw::app
