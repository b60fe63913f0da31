// MapBench: the set-up the benchmarks of the game's scenes share — the game's own data folder
// beside this one, the engine's systems as the program installs them (headless), and Map_1 loaded
// on that data with a progress store in memory; for the crowd benchmarks, the map with its waves
// stopped, its mage out of the enemies' reach and a plain enemy kind to copy. Used by the
// run-spine, companion and beam-and-zone benchmarks; the menu's shares the folder and the systems.
#pragma once

#include "platform/core/World.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string_view>

namespace rw {
class Abilities;
class Ability;
class GameObject;
class Transform;
class Player;
}  // namespace rw

namespace rw::bench {

/// The game's own data folder, beside this file's folder.
std::filesystem::path Assets();

/// The engine's systems in the program's order; without `mixer` the audio system stays out, as
/// in the frame benchmarks of the map, whose sources then play to nobody.
void InstallSystems(World& world, bool mixer);

/// Map_1 (or another map) as a run starts it, without the mixer: the systems, the game's sprites and texts, a
/// progress store in memory, vibration and the content. `player` stays null, and the benchmark
/// is skipped, when the map or its mage is missing.
struct MapBench {
    World world;
    Player* player = nullptr;

    /// With `namedSounds`, every sound of the data folder is registered by name first, as the
    /// backend does, so that sources play as in a run (one without its clip takes the logging
    /// path instead).
    explicit MapBench(benchmark::State& state, bool namedSounds = false, std::string_view scene = "Map_1");
};

/// Gives the mage `prototype` as the level-up panel does over five picks: up to level 4, then
/// the first evolution where there is one (the one that adds strike objects, the most work per
/// frame), else the last level.
void TakeToTheTop(World& world, const Ability& prototype, Transform& mage);

/// Map_1 for a crowd round the mage: the waves stopped (the crowd is the benchmark's own), the mage
/// on its invulnerability layer and with health to spare, so nobody dies; with the level-up
/// panel's pool and a plain enemy kind to copy. `player` stays null, and the benchmark is
/// skipped, when one of these is missing.
struct CrowdMap : MapBench {
    const Abilities* panel = nullptr;
    const GameObject* enemyTemplate = nullptr;

    explicit CrowdMap(benchmark::State& state, bool namedSounds = false);
};

}  // namespace rw::bench
