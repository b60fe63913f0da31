/*
 * Plays the pick-up's sound first, then feeds the bar if the scene has one.
 */
#include "progression/BonusEXP.hpp"

#include "progression/Experience.hpp"

namespace rw {

void BonusEXP::Action(Player* player) {
    Bonus::Action(player);
    if (Experience* bar = Experience::Instance()) bar->AddExperience(static_cast<float>(experience));
}

}  // namespace rw
