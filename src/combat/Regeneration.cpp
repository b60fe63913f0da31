#include "combat/Regeneration.hpp"

#include "platform/core/World.hpp"
#include "run/Player.hpp"

namespace rw {

void Regeneration::OnCreate() {
    _player = Object().GetComponentInParent<Player>();
}

void Regeneration::OnUpdate() {
    // Heal clamps at the maximum and refreshes the health bar.
    if (Player* player = _player.Get()) player->Heal(0, _recoveryPercentage * GetWorld().Time().DeltaTime());
}

void Regeneration::Upgrade() {
    _recoveryPercentage += kStep;
}

}  // namespace rw
