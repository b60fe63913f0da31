// BonusEXP: the experience pick-up; each collection adds its experience to the run's bar.
#pragma once

#include "progression/Bonus.hpp"

namespace rw {

class BonusEXP : public Bonus {
public:
    /// Experience given per collection (before the bar's Multiplier).
    int experience = 1;

    void Action(Player* player) override;
};

}  // namespace rw
