// BonusHP: the health pick-up; each collection heals the mage that touched it and plays its
// heal effect (clamped at full health, so a full mage only hears and sees it).
#pragma once

#include "progression/Bonus.hpp"

namespace rw {

class BonusHP : public Bonus {
public:
    /// Hit points restored per collection.
    float _recovery = 10;

    void Action(Player* player) override;
};

}  // namespace rw
