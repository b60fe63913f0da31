// Satellite: the companion ability whose satellites circle the mage and hurt every enemy they
// touch. The satellites are the children of the ability's object; the first one's local y is the
// radius of their circle and its first child carries their particle effect. Each upgrade adds a
// satellite and re-spaces them evenly. Picked, upgraded and evolved by the level-up panel.
//
// The satellites' trigger colliders belong to a kinematic body on the ability's object, so their
// contacts reach this behaviour.
#pragma once

#include "progression/Ability.hpp"

namespace rw {

class Satellite : public Ability {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// Degrees per second; positive turns clockwise.
    float rotationalSpeed = 0;
    /// Damage of one touch, before the enemy's damage modifier.
    float damage = 0;

    /// Simulates the satellites' particles relative to the mage, so they trace the circling and
    /// not the mage's walk.
    void OnCreate() override;
    /// Turns the circle.
    void OnUpdate() override;
    /// Each new touch of an enemy hurts it once.
    void OnTriggerBegin(Collider& other) override;

    /// One more satellite; all of them stand evenly spaced again.
    void Upgrade() override;
    /// 0: two more satellites; 1: half as fast again; 2: half as much damage again.
    void Evolution(int indexEvolution) override;
};

}  // namespace rw
