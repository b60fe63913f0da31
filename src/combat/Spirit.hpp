// Spirit: the companion ability whose spirits hover at fixed places round the mage and take turns
// shooting copies of a projectile prototype at enemies in range. Each upgrade adds a spirit and
// moves all of them to the layout for their number; together they fire as often as one spirit
// times their number. Picked, upgraded and evolved by the level-up panel.
//
// Aim: the spirit whose turn it is shoots at the enemy in range nearest to it, the next spirit
// at the next-nearest, and so on round the spirits, so that several spirits spread their shots.
#pragma once

#include "combat/SpiritPositions.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/PoolAllocator.hpp"
#include "progression/Ability.hpp"

#include <vector>

namespace rw {

class Collider;
class GameObject;
class Transform;

class Spirit : public Ability {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// Seconds between two shots of one spirit, before FastRecharge::Multiplier.
    float rateOfFire = 1;
    /// Damage of a spirit's projectile; written onto the prototype.
    float damage = 0;
    /// Enemies within this radius of the ability are shot.
    float detectionRadius = 0;
    /// The projectile prototype the spirits fire (a Projectile or variant).
    Ref<GameObject> projectile;
    /// Entry k holds the places of k + 1 spirits.
    std::vector<SpiritPositions> spiritPositions;

    // ---- State -------------------------------------------------------------------------
    /// The spirits in order; the first is the prototype's own spirit, the ability's first child.
    std::vector<Ref<Transform>> spirits;
    /// The spirit whose turn it is to shoot.
    int index = 0;
    /// Seconds since the last shot.
    float myTime = 0;

    /// Takes the first spirit and sets the projectile prototype's damage for this run.
    void OnCreate() override;
    /// The fire timer: the next spirit shoots once an enemy is in range.
    void OnUpdate() override;
    /// The spirit at `index` shoots at its target.
    void Shoot();

    /// One more spirit; all of them take the layout for their number.
    void Upgrade() override;
    /// 0: two more spirits; 1: fire a third faster; 2: half as much damage again.
    void Evolution(int indexEvolution) override;

private:
    /// The enemy collider the spirit at `index`, standing at `from`, aims at: the
    /// (index mod count)-th nearest of `_inRange` to it (a tie keeps the earlier one).
    /// Reorders `_inRange` in place.
    const Collider* Target(const Vec2& from);
    void SetProjectileDamage();
    void ApplyLayout();

    // Query scratch, kept so that shooting allocates nothing; empty between uses.
    PooledVector<Collider*> _inRange;
};

}  // namespace rw
