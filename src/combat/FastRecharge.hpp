// FastRecharge: the passive that shortens every fire interval, recharge time and cooldown of
// the player's side. Its shared Multiplier is what those timers compare against (the mage's
// shots, the spirits, the shield, the strikes, beams and zones); it falls by 0.03 per level and
// goes back to 1 when the ability's object goes, so every run starts at 1.
#pragma once

#include "progression/Ability.hpp"
#include "run/RunModifiers.hpp"

namespace rw {

class FastRecharge : public Ability {
public:
    static constexpr float kStep = 0.03f;

    /// 1 at program start; lowered by the ability, set back to 1 when its object goes. The value
    /// is the run core's RunModifiers::RechargeMultiplier, which the mage's fire timer reads.
    static inline float& Multiplier = RunModifiers::RechargeMultiplier;

    /// Applies the first level.
    void OnCreate() override;
    void OnDestroy() override;
    void Upgrade() override;
};

}  // namespace rw
