// Flamethrower: points where the mage runs (the way it looks until it first moves, and where it
// last ran while it stands) and, on each cooldown, breathes a burst of flames, one
// after another, each turned a little off its direction, while its roar plays. Flames are clones
// of the flame prototype made children of the ability, and they fly with the mage's velocity
// added to their own, so the jet keeps its length ahead of a running mage; every
// flame's root is put back at the ability's origin, one unit deeper than the root before it, and
// the flame itself (a projectile, which may sit on a child of its root) flies, burns and vanishes
// by the projectile rules. The damage that counts is the one on the prototype's Projectile: the
// ability writes its own there at creation and after each change. Created by the level-up panel
// (Abilities) as a child of the mage, whose rigid body it reads.
#pragma once

#include "combat/PrototypeStrike.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"

#include <cstdint>

namespace rw {

class GameObject;
class Rigidbody;

/// `_damage` (of each flame) and `_cooldown` (between bursts) are PrototypeStrike's.
class Flamethrower : public PrototypeStrike {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// Flames per burst.
    std::int32_t _amountOfFire = 0;
    /// Wait after each flame; 0 or less still waits until the next frame.
    float _delay = 0;
    /// Largest deviation of a flame from the direction, either way, in degrees.
    float _randomAngle = 0;
    /// The flame prototype; its Projectile is on its own object or below it.
    Ref<GameObject> _projectile;

    void OnCreate() override;
    void OnUpdate() override;
    /// Carries the flames in flight along with the mage.
    void OnFixedUpdate() override;

    /// Flames + trunc(0.2 × start flames); the damage does not change.
    void Upgrade() override;
    /// 0: flames + trunc(0.5 × start flames); 1: cooldown × 0.65; 2: damage + 0.5 × start damage.
    void Evolution(int indexEvolution) override;

private:
    const GameObject* StrikePrototype() const override;
    Sequence Burst();
    /// Turns the ability about z so that its up points along `direction`.
    void AimAlong(Vec2 direction);
    /// Puts every flame root at (0, 0, its sibling index).
    void PlaceRoots();

    Ref<Rigidbody> _player;
    std::int32_t _startAmountOfFire = 0;
};

}  // namespace rw
