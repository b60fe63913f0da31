// MapScene: builds the scene "Map_<n>" — one run: the run controller, the clock on the HUD, the
// pause panel, the camera with its zoom, follow and shake, the ground, the joystick, the
// interface effects, the conveyors and the spawn of the chosen mage, with the panels that end a
// run hidden until then. Content adds the map's enemy spawner (EnemyContent).
#pragma once

#include "content/MapSettings.hpp"
#include "content/Prototypes.hpp"

namespace rw {
class World;
}

namespace rw::content {

void BuildMapScene(World& world, const MapSettings& map, const PrototypeSet& prototypes);

}  // namespace rw::content
