// MapSettings: one map's tuning (data/tuning/map_<n>.json): the run's lives, the camera, its zoom
// and how the crowd out of its view is simulated, the ground, the joystick arrow and the
// conveyors, and what the menu shows of it: its picture, coin multiplier, star thresholds and the
// abilities it unlocks. Its enemies have a file of their own (map_<n>_enemies.json, read by
// EnemyContent).
#pragma once

#include "content/AbilityTitles.hpp"
#include "content/Tuning.hpp"
#include "platform/physics/PhysicsWorld.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace rw::content {

struct ConveyorSettings {
    Vec2 position;
    float rotation = 0;
    float _magnitude = 0;
    float radius = 0;
};

struct MapSettings {
    int number = 1;
    int _extraLives = 0;
    /// Multiplies the coins a run on this map pays out.
    float coinMultiplier = 1;
    float groundTile = 1;
    float cameraSpeed = 0;
    float cameraSize = 5;
    float zoomedOutSize = 7;
    float zoomSeconds = 1;
    /// How the crowd far outside the camera's view is simulated (PhysicsWorld::CrowdDetail).
    PhysicsWorld::CrowdDetail farCrowd;
    Color background;
    float directionMagnitude = 1;
    std::vector<ConveyorSettings> conveyors;
    /// The menu's picture of the map and the sprite its ground repeats.
    std::string picture;
    std::string ground;
    /// Best times in whole seconds of the map's three stars, in star order.
    std::vector<std::int32_t> stars;
    /// Unlocked with the map.
    AbilityTitles newAbilities;

    static MapSettings Read(const TuningNode& root, int number);
};

}  // namespace rw::content
