// Laser: on each cooldown, a volley of laser beams from the mage, each in a random direction, one
// every `_delay` seconds or, with no delay, all in the same frame. Beams are top-level clones of
// the beam prototype (a projectile) and fly, burn through and vanish by the projectile rules; the
// damage that counts is the one on the prototype's Projectile, which the ability writes at
// creation and after each change. Created by the level-up panel (Abilities) as a child of the mage.
#pragma once

#include "combat/PrototypeStrike.hpp"
#include "platform/core/Handle.hpp"

#include <cstdint>

namespace rw {

class GameObject;

/// `_damage` (of each beam) and `_cooldown` (between volleys) are PrototypeStrike's.
class Laser : public PrototypeStrike {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// Beams per volley.
    std::int32_t _numberOfLasers = 0;
    /// Wait after each beam; 0 or less: the whole volley leaves at once.
    float _delay = 0;
    /// The beam prototype; its Projectile is on its own object or below it.
    Ref<GameObject> _laser;

    void OnCreate() override;
    void OnUpdate() override;

    /// One beam more.
    void Upgrade() override;
    /// 0: two beams more; 1: cooldown × 0.65; 2: damage + 0.5 × start damage.
    void Evolution(int indexEvolution) override;

private:
    const GameObject* StrikePrototype() const override;
    Sequence Volley();

    std::int32_t _startNumberOfLasers = 0;
};

}  // namespace rw
