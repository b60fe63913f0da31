// Haste: the passive that speeds the mage up by a tenth of its starting speed per level.
#pragma once

#include "platform/core/Handle.hpp"
#include "progression/Ability.hpp"

namespace rw {

class Player;

class Haste : public Ability {
public:
    static constexpr float kStep = 0.1f;

    /// The mage (the ability's own object or its nearest parent), taken at creation.
    Ref<Player> _mage;
    /// The mage's speed outside invulnerability when the ability was created.
    float _startSpeed = 0;

    /// Records the starting speed and applies the first level.
    void OnCreate() override;
    void Upgrade() override;
};

}  // namespace rw
