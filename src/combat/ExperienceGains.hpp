// ExperienceGains: the passive that raises every experience gain of the run by a fifth of the
// base per level, through the scene's Experience Multiplier.
#pragma once

#include "progression/Ability.hpp"

namespace rw {

class ExperienceGains : public Ability {
public:
    static constexpr float kStep = 0.2f;

    /// Applies the first level.
    void OnCreate() override;
    void Upgrade() override;
};

}  // namespace rw
