/*
 * Scales the mage's health and its maximum together, at creation and at each upgrade.
 */
#include "combat/Vitality.hpp"

#include "platform/core/GameObject.hpp"
#include "run/Player.hpp"

namespace rw {

void Vitality::OnCreate() {
    Player* player = Object().GetComponentInParent<Player>();
    mage = player;
    _startHealth = player ? player->_maxHealth : 0;
    Upgrade();
}

// From 50 of 100, upgrades give 60 of 120, then 70 of 140.
void Vitality::Upgrade() {
    Player* player = mage.Get();
    if (!player || player->_maxHealth <= 0) return;
    // With the maximum before this upgrade.
    player->Value *= kStep * _startHealth / player->_maxHealth + 1;
    player->_maxHealth += kStep * _startHealth;
}

}  // namespace rw
