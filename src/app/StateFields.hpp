// StateFields: the fields of the state line that every build has — the scene, the frame and
// the time scale, the mixer's levels in decibels ("audio"), and the advertisement panel. Later parts of the game add their own providers
// next to these (run, player, enemies, abilities, panels, offer, coins, menu).
#pragma once

#include "app/StateLine.hpp"

#include <functional>

namespace rw::app {

/// `adShowing` says whether an advertisement is on screen.
void AddCoreStateFields(StateLine& line, std::function<bool()> adShowing);

}  // namespace rw::app
