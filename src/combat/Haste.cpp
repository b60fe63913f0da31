#include "combat/Haste.hpp"

#include "platform/core/GameObject.hpp"
#include "run/Player.hpp"

namespace rw {

void Haste::OnCreate() {
    Player* mage = Object().GetComponentInParent<Player>();
    _mage = mage;
    _startSpeed = mage ? mage->Speed : 0;
    Upgrade();
}

void Haste::Upgrade() {
    if (Player* mage = _mage.Get()) mage->Speed += kStep * _startSpeed;
}

}  // namespace rw
