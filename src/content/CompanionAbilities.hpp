// CompanionAbilities: the satellites, the shield and the spirits as ability prototypes for the
// level-up pool, with the spirits' shot prototype. Numbers come from data/tuning/companions.json.
// Built once at start by the content that fills the pool; a prototype that could not work in
// play (no satellite, no colour for a charge count, no layout for a number of spirits, ...) stops
// the start with a message naming the ability and what is missing.
#pragma once

#include "content/Tuning.hpp"
#include "platform/core/Handle.hpp"

#include <filesystem>
#include <vector>

namespace rw {
class Ability;
class GameObject;
class Satellite;
class Shield;
class Spirit;
class World;
}  // namespace rw

namespace rw::content {

struct CompanionAbilities {
    Ref<Satellite> satellite;
    Ref<Shield> shield;
    Ref<Spirit> spirit;

    /// The prototypes' objects, in pool order.
    std::vector<Ref<GameObject>> All() const;
};

/// Most spirits a run reaches: one, three upgrades and the two of the first evolution.
inline constexpr int kMostSpirits = 6;

/// Builds the three ability prototypes from the root of companions.json.
CompanionAbilities BuildCompanionAbilities(World& world, const TuningNode& tuning);
/// Reads `tuningFolder`/companions.json and builds from it.
CompanionAbilities BuildCompanionAbilities(World& world, const std::filesystem::path& tuningFolder);

/// The checks made on each prototype as it is built; each throws TuningError naming it.
void CheckPrototype(const Satellite& satellite);
void CheckPrototype(const Shield& shield);
void CheckPrototype(const Spirit& spirit);

}  // namespace rw::content
