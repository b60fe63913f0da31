#include "combat/Haste.hpp"

#include "platform/core/GameObject.hpp"
#include "run/Player.hpp"

namespace rw {

void Haste::OnCreate() {
    Player* mage = Object().GetComponentInParent<Player>();
    _mage = mage;
    // Outside invulnerability: a first pick during a period must not count its factor.
    _startSpeed = mage ? mage->BaseSpeed() : 0;
    Upgrade();
}

void Haste::Upgrade() {
    if (Player* mage = _mage.Get()) mage->SetBaseSpeed(mage->BaseSpeed() + kStep * _startSpeed);
}

}  // namespace rw
