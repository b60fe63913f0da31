/*
 * The base call precedes the null check, so the sound needs no mage.
 */
#include "progression/BonusHP.hpp"

#include "run/Player.hpp"

namespace rw {

void BonusHP::Action(Player* player) {
    Bonus::Action(player);
    if (!player) return;
    player->Heal(_recovery, 0);
    player->HealEffect();
}

}  // namespace rw
