// ProgressionContent: what a run needs to level up — the experience bar on the HUD, the
// pick-ups round the mage with their spawner, the level-up panel with its choice and evolution
// pages, the charge indicator of the invulnerability ability, the main camera's "Vignette"
// pulse, and the prototypes of the passive abilities in the level-up pool. Tuning comes from
// data/tuning/progression.json. Other ability families add their prototypes to `abilities`.
#pragma once

#include "content/Tuning.hpp"
#include "platform/core/Handle.hpp"

#include <string>
#include <vector>

namespace rw {
class GameObject;
class Transform;
class World;
}  // namespace rw

namespace rw::content {

struct ProgressionSettings {
    // The experience bar.
    float _lerp = 0.15f;
    int _startExperience = 10;
    int _increase = 5;
    // The pick-ups.
    float _minRadius = 6;
    float spawnRadius = 11;
    int experienceQuantity = 40;
    int experience = 1;
    int healthQuantity = 8;
    float _recovery = 15;
    // The passives' scene values.
    float magnetRadius = 1.2f;
    float invulnerabilityCooldown = 10;
    float invulnerabilityDuration = 1.5f;

    /// Reads progression.json; throws TuningError naming the file and field.
    static ProgressionSettings Read(const TuningNode& root);
};

struct ProgressionPrototypes {
    ProgressionSettings settings;
    /// The level-up pool in offer order: each a prototype named Ability::PrototypeName(Title).
    std::vector<Ref<GameObject>> abilities;
    Ref<GameObject> experiencePickup;
    Ref<GameObject> healthPickup;
};

/// Builds the pick-up and passive-ability prototypes into the library.
ProgressionPrototypes BuildProgressionPrototypes(World& world, const ProgressionSettings& settings);

/// Builds a map's experience bar, pick-ups, level-up panel, invulnerability indicator and
/// vignette pulse. Call after the HUD ("Hud") and the main camera stand.
void BuildProgression(World& world, Transform& canvas, const ProgressionPrototypes& prototypes);

}  // namespace rw::content
