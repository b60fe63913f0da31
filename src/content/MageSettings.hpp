// MageSettings: one mage's tuning (data/tuning/mages.json): its look, its stats and its shot, its
// price in the shop and the abilities buying it unlocks.
#pragma once

#include "content/AbilityTitles.hpp"
#include "content/Tuning.hpp"
#include "platform/render/Shaking.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace rw::content {

struct ShotSettings {
    std::string sprite;
    float damage = 0;
    float speed = 0;
    float lifetime = 0;
    float radius = 0;
    Color colour;
    Shaking shaking;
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
