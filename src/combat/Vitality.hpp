// Vitality: the passive that raises the mage's maximum health by a fifth of its starting maximum
// per level; current health grows in the same ratio, so the health bar's share is unchanged.
#pragma once

#include "platform/core/Handle.hpp"
#include "progression/Ability.hpp"

namespace rw {

class Player;

class Vitality : public Ability {
public:
    static constexpr float kStep = 0.2f;

    /// The mage (the ability's own object or its nearest parent), taken at creation.
    Ref<Player> mage;
    /// The mage's _maxHealth when the ability was created.
    float _startHealth = 0;

    /// Records the starting maximum and applies the first level.
    void OnCreate() override;
    void Upgrade() override;
};

}  // namespace rw
