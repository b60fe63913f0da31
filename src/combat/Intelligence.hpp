// Intelligence: the damage boost. For now only its shared modifier, which an enemy's TakeDamage
// multiplies every hit by; the ability that raises it comes with the passive abilities.
#pragma once

namespace rw {

class Intelligence {
public:
    /// 1 at program start; raised by the ability, set back to 1 when its object goes.
    static inline float DamageModifier = 1;
};

}  // namespace rw
