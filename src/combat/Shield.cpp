#include "combat/Shield.hpp"

#include "combat/FastRecharge.hpp"
#include "platform/core/World.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "run/Player.hpp"

#include <algorithm>

namespace rw {
namespace {
constexpr float kUpgradeStep = 0.1f;
constexpr float kEvolutionStep = 0.35f;
constexpr float kRecoverySeconds = 1;
constexpr float kRecoveryPercent = 0.5f;
}  // namespace

void Shield::OnCreate() {
    spriteRenderer = GetComponent<SpriteRenderer>();
    Player* player = Object().GetComponentInParent<Player>();
    mage = player;
    if (player) player->ShieldCharge = kStartCharge;
    startRecharge = recharge;
}

void Shield::OnUpdate() {
    Player* player = mage.Get();
    if (!player) return;
    const float dt = GetWorld().Time().DeltaTime();
    // Progress survives a charge lost meanwhile: only a full shield stops the clock.
    if (player->ShieldCharge < maxCharge) myTime += dt;
    // Never past the maximum, even with a recharge time of 0 or less.
    if (myTime >= recharge * FastRecharge::Multiplier && player->ShieldCharge < maxCharge) {
        myTime = 0;
        player->ShieldCharge += 1;
    }
    if (SpriteRenderer* renderer = spriteRenderer.Get(); renderer && !chargeColors.empty()) {
        const int last = static_cast<int>(chargeColors.size()) - 1;
        renderer->color = chargeColors[static_cast<std::size_t>(std::clamp(player->ShieldCharge, 0, last))];
    }
    // The recovery clock keeps its progress while no charge is held.
    if (player->ShieldCharge >= 1 && recovery) myTimeRecovery += dt;
    if (myTimeRecovery >= kRecoverySeconds) {
        myTimeRecovery = 0;
        player->Heal(0, kRecoveryPercent);
    }
}

void Shield::Upgrade() {
    recharge -= kUpgradeStep * startRecharge;
}

void Shield::Evolution(int indexEvolution) {
    switch (indexEvolution) {
        case 0:
            maxCharge += 1;
            break;
        case 1:
            recovery = true;
            break;
        case 2:
            recharge -= kEvolutionStep * startRecharge;
            break;
        default:
            break;
    }
}

}  // namespace rw
