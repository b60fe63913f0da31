// Intelligence: the passive that raises all damage enemies take by a tenth per level. Its shared
// DamageModifier is what an enemy's TakeDamage multiplies every hit by, whatever its source; it
// goes back to 1 when the ability's object goes, so every run starts at 1.
#pragma once

#include "progression/Ability.hpp"
#include "run/RunModifiers.hpp"

namespace rw {

class Intelligence : public Ability {
public:
    static constexpr float kStep = 0.1f;

    /// 1 at program start; raised by the ability, set back to 1 when its object goes. The value
    /// is the run core's RunModifiers::DamageModifier, which an enemy's TakeDamage reads.
    static inline float& DamageModifier = RunModifiers::DamageModifier;

    /// Applies the first level.
    void OnCreate() override;
    void OnDestroy() override;
    void Upgrade() override;
};

}  // namespace rw
