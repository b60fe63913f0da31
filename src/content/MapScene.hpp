// MapScene: builds the scene "Map_<n>" — one run: the run controller, the clock on the HUD, the
// pause panel, the camera with its zoom, follow and shake, the ground, the joystick, the
// interface effects, the night's shade and banner, the conveyors and the spawn of the chosen mage, with the
// panels that end a run hidden until then. Content adds the map's enemy spawner (EnemyContent).
#pragma once

#include "content/MapSettings.hpp"
#include "content/Prototypes.hpp"
#include "content/Tuning.hpp"

namespace rw {
class World;
}

namespace rw::content {

/// How night shows on every map (data/tuning/night.json): the shade over the world at full
/// night, how long the light takes to change and how long the banner that names it stays.
struct NightSettings {
    Color colour;
    float darkness = 0;
    float fadeSeconds = 0;
    float bannerSeconds = 0;

    static NightSettings Read(const TuningNode& node);
};

void BuildMapScene(World& world, const MapSettings& map, const NightSettings& night,
                   const PrototypeSet& prototypes);

}  // namespace rw::content
