// FastRecharge: the fire-rate boost. For now only its shared multiplier, which every fire
// interval, recharge time and cooldown of the player's side is multiplied by when compared with
// its timer; the ability that lowers it comes with the passive abilities.
#pragma once

namespace rw {

class FastRecharge {
public:
    /// 1 at program start; lowered by the ability, set back to 1 when its object goes.
    static inline float Multiplier = 1;
};

}  // namespace rw
