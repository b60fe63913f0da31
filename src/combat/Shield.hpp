// Shield: the companion ability that keeps shield charges on the mage. Each charge absorbs one
// whole hit (the mage's ShieldCharge); lost charges come back one at a time after a recharge
// interval, and the shield's sprite takes the colour of the charge count. Evolution variant 1
// heals the mage while a charge is held. Picked, upgraded and evolved by the level-up panel.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"
#include "progression/Ability.hpp"

#include <vector>

namespace rw {

class Player;
class SpriteRenderer;

class Shield : public Ability {
public:
    /// The shield starts full with this many charges.
    static constexpr int kStartCharge = 2;

    // ---- Scene values ------------------------------------------------------------------
    /// Seconds to regain one charge, before FastRecharge::Multiplier.
    float recharge = 0;
    /// The sprite's colour for each charge count, from 0 up to maxCharge.
    std::vector<Color> chargeColors;

    // ---- Taken at creation -------------------------------------------------------------
    /// The shield's own sprite.
    Ref<SpriteRenderer> spriteRenderer;
    /// The mage: on the ability's object or its nearest parent.
    Ref<Player> mage;

    // ---- State -------------------------------------------------------------------------
    /// Most charges the shield holds.
    int maxCharge = kStartCharge;
    /// Progress toward the next charge.
    float myTime = 0;
    /// Progress toward the next recovery heal.
    float myTimeRecovery = 0;
    /// recharge at creation: the base of the recharge reductions.
    float startRecharge = 0;
    /// Held charges heal the mage (evolution variant 1).
    bool recovery = false;

    /// Takes the sprite and the mage, and fills the shield.
    void OnCreate() override;
    /// Recharge, colour, recovery.
    void OnUpdate() override;

    /// A tenth of the starting recharge time off.
    void Upgrade() override;
    /// 0: one charge more; 1: held charges heal; 2: a further 35 % of the recharge time off.
    void Evolution(int indexEvolution) override;
};

}  // namespace rw
