// EnemyContent: a map's enemies — the kinds with their waves, read from
// data/tuning/map_<n>_enemies.json; the prototype of each kind (its art and walk frames, a body
// and a circle on the enemy layer, its death effect and sound); and the spawner that sends them.
// Content.cpp reads and builds them once at start; the map's scene builder places the spawner.
#pragma once

#include "content/Tuning.hpp"
#include "run/EnemySettings.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rw {
class World;
}

namespace rw::content {

/// What an enemy template is made of: its behaviour, look, size and numbers.
struct EnemyTemplateSettings {
    /// "Enemy", "Enemy_1", "Enemy_2", "Enemy_3", "Enemy_4" (the charger) or "Enemy_5" (the weaver).
    std::string Enemy;
    std::string sprite;
    /// Frames of the walk cycle, at the sprite's frame rate.
    std::vector<int> walk;
    float radius = 0.3f;
    float mass = 1;
    bool healthbar = false;
    float Value = 1;
    float _speed = 0;
    float _damage = 0;
    float _experience = 0;
    Color deathColour;
    std::string deathSound;
    /// The death effect's particle sprite.
    std::string deathSprite = "spark";
    /// An Enemy_4's charge: it winds up within `chargeRange`, then dashes.
    float chargeRange = 0;
    float windUpSeconds = 0;
    float dashSpeed = 0;
    float dashSeconds = 0;
    float restSeconds = 0;
    Color windUpColour;
    /// Played as the wind-up begins; empty for none.
    std::string windUpSound;
    /// An Enemy_5's sway: the turn from the straight line in degrees, and swings per second.
    float swayAngle = 0;
    float swayRate = 0;
    /// A group's members: their places inside it and their local scale; empty for others.
    std::vector<Vec2> memberPlaces;
    float memberScale = 1;
    /// The members' own template (an Enemy_2 without members), when there are members.
    std::vector<EnemyTemplateSettings> member;
};

struct EnemyKindSettings {
    std::string name;
    float StartTime = 0;
    int StartQuantity = 0;
    int Increase = 0;
    bool SpawnInNight = false;
    int Index = 0;
    EnemyTemplateSettings Template;
};

struct MapEnemySettings {
    float _radius = 0;
    float _multiplier = 1;
    /// Radius of the spawn circle; larger than the ring, so enemies appear inside it.
    float circleRadius = 0;
    std::vector<EnemyKindSettings> kinds;

    /// Reads and checks one map's enemies; errors name the file, the field, the map and the kind.
    static MapEnemySettings Read(const TuningNode& root, int mapNumber);
};

/// A map's kinds with their prototypes built, ready for the spawner.
struct MapEnemies {
    float _radius = 0;
    float _multiplier = 1;
    float circleRadius = 0;
    std::vector<EnemySettings> kinds;
};

/// Reads map_<number>_enemies.json from `tuning` and builds its prototypes. Every map has one: a
/// missing file is a TuningError naming it, not a map without enemies.
std::optional<MapEnemies> LoadMapEnemies(World& world, const std::filesystem::path& tuning, int number);

/// Builds the prototypes of `settings`' kinds into the prototype library.
MapEnemies BuildMapEnemies(World& world, const MapEnemySettings& settings, int number);

/// The map's spawner at the world origin, with its spawn circle.
void BuildEnemySpawner(World& world, const MapEnemies& enemies);

}  // namespace rw::content
