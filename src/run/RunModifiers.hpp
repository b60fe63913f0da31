// RunModifiers: the run-wide factors that passives change and the run core reads. The values
// live here, below the abilities that set them, so an enemy's TakeDamage and the mage's fire
// timer read them without depending on the combat folder. Intelligence and FastRecharge name
// them as their own DamageModifier and Multiplier; each sets its factor back to 1 when its
// object goes, so every run starts at 1.
#pragma once

namespace rw {

struct RunModifiers {
    /// Every hit an enemy takes is multiplied by this (raised by Intelligence).
    static inline float DamageModifier = 1;
    /// Every fire interval, recharge time and cooldown of the player's side is multiplied by
    /// this (lowered by FastRecharge).
    static inline float RechargeMultiplier = 1;
};

}  // namespace rw
