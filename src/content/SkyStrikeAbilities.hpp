// SkyStrikeAbilities: the blizzard and the thunderstorm as ability prototypes for the level-up
// pool, each with its pool of strike objects laid out as the ability expects: the blizzard's
// shared impact effect first and its ice template second, the thunderstorm's bolt template first
// with its spark effect on the bolt's first child. Numbers come from data/tuning/skystrikes.json.
// Built once at start by the content that fills the pool; a prototype without those children
// stops the start with a message naming the ability and what is missing.
#pragma once

#include "content/Tuning.hpp"
#include "platform/core/Handle.hpp"

#include <filesystem>
#include <vector>

namespace rw {
class Ability;
class GameObject;
class Blizzard;
class Thunderstorm;
class World;
}  // namespace rw

namespace rw::content {

struct SkyStrikeAbilities {
    Ref<Blizzard> blizzard;
    Ref<Thunderstorm> thunderstorm;

    /// The prototypes' objects, in pool order.
    std::vector<Ref<GameObject>> All() const;
};

/// Builds the two ability prototypes from the root of skystrikes.json.
SkyStrikeAbilities BuildSkyStrikeAbilities(World& world, const TuningNode& tuning);
/// Reads `tuningFolder`/skystrikes.json and builds from it.
SkyStrikeAbilities BuildSkyStrikeAbilities(World& world, const std::filesystem::path& tuningFolder);

/// The checks made on each prototype as it is built; each throws TuningError naming it.
void CheckPrototype(const Blizzard& blizzard);
void CheckPrototype(const Thunderstorm& thunderstorm);

}  // namespace rw::content
