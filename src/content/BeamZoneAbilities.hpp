// BeamZoneAbilities: the electric zone, the flamethrower and the laser as ability prototypes for
// the level-up pool, with the flame and beam prototypes they clone and the zone's outlines, drawn
// once here. Numbers come from data/tuning/beam_zone.json. Built once at start by the content that
// fills the pool; a prototype that could not work in play (a zone without outlines, a flame or beam
// without a Projectile) stops the start with a message naming it.
#pragma once

#include "content/Tuning.hpp"
#include "platform/core/Handle.hpp"

#include <filesystem>
#include <vector>

namespace rw {
class Ability;
class ElectricZone;
class Flamethrower;
class GameObject;
class Laser;
class World;
}  // namespace rw

namespace rw::content {

struct BeamZoneAbilities {
    Ref<ElectricZone> electricZone;
    Ref<Flamethrower> flamethrower;
    Ref<Laser> laser;

    /// The three prototypes' objects, in pool order.
    std::vector<Ref<GameObject>> All() const;
};

/// Builds the three ability prototypes from the root of beam_zone.json.
BeamZoneAbilities BuildBeamZoneAbilities(World& world, const TuningNode& tuning);
/// Reads `tuningFolder`/beam_zone.json and builds from it.
BeamZoneAbilities BuildBeamZoneAbilities(World& world, const std::filesystem::path& tuningFolder);

/// The checks made on each prototype as it is built; each throws TuningError naming it.
void CheckPrototype(const ElectricZone& zone);
void CheckPrototype(const Flamethrower& flamethrower);
void CheckPrototype(const Laser& laser);

}  // namespace rw::content
