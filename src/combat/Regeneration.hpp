// Regeneration: the passive that heals the mage continuously: a quarter percent of its maximum
// health per second of game time per level, so nothing while the run stands still.
#pragma once

#include "platform/core/Handle.hpp"
#include "progression/Ability.hpp"

namespace rw {

class Player;

class Regeneration : public Ability {
public:
    static constexpr float kStep = 0.25f;

    /// The mage (the ability's own object or its nearest parent), taken at creation.
    Ref<Player> _player;
    /// Percent of the maximum health restored per second.
    float _recoveryPercentage = kStep;

    void OnCreate() override;
    void OnUpdate() override;
    void Upgrade() override;
};

}  // namespace rw
