// MageSettings: one mage's tuning (data/tuning/mages.json): its look, its stats and its shot, its
// price in the shop and the abilities buying it unlocks.
#pragma once

#include "content/AbilityTitles.hpp"
#include "content/Tuning.hpp"
#include "platform/render/Shaking.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rw::content {

/// A shot that bursts where it strikes: every enemy within `radius` of the impact takes its damage.
struct BlastSettings {
    float radius = 0;
    /// The flash of the burst, grown to the blast's size.
    std::string sprite;
};

/// A shot that breaks where it strikes into `_quantity` pieces flying outward, the first at
/// `_angleOffset` degrees; each piece sets out `start` units from the impact and pierces every
/// enemy in its way.
struct SplitSettings {
    int _quantity = 0;
    float _angleOffset = 0;
    float start = 0;
    std::string sprite;
    float damage = 0;
    float speed = 0;
    float lifetime = 0;
    float radius = 0;
};

struct ShotSettings {
    std::string sprite;
    float damage = 0;
    float speed = 0;
    float lifetime = 0;
    float radius = 0;
    Color colour;
    Shaking shaking;
    /// Played as the shot leaves and at each hit.
    std::string sound;
    std::string hitSound;
    /// At most one of the two; a shot with neither is a plain one.
    std::optional<BlastSettings> blast;
    std::optional<SplitSettings> split;
};

struct MageSettings {
    std::string name;
    std::string sprite;
    float Value = 0;
    float Speed = 0;
    float _rateOfFire = 0;
    float _detectionRadius = 0;
    float radius = 0;
    ShotSettings projectile;
    /// Coins the shop asks; the first mage is free.
    std::int32_t Price = 0;
    /// Unlocked when the mage is bought.
    AbilityTitles newAbilities;

    static MageSettings Read(const TuningNode& node);
    /// Every mage of the file, in shop order; at least one.
    static std::vector<MageSettings> ReadAll(const TuningNode& root);
};

}  // namespace rw::content
