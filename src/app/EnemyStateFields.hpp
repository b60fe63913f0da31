// EnemyStateFields: the "enemies" group of the state line in a map scene — how many enemies the
// spawner's pools hold, how many of them are active (shown, or dying until their reset), and how
// many living ones the player sees inside the camera's view.
#pragma once

#include "app/StateLine.hpp"

namespace rw::app {

void AddEnemyStateFields(StateLine& line);

}  // namespace rw::app
