// Bonus: the base of the pick-ups lying round the mage (BonusEXP, BonusHP). A pick-up is never
// destroyed: touched by a collider tagged "Player" (the mage, or its magnet's reach) it acts and
// jumps to a new place round the mage; when it drops out of its BonusSpawner's circle it jumps
// back in. Subclasses override Action.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class AudioSource;
class BonusSpawner;
class CircleCollider;
class Player;

class Bonus : public Behaviour {
public:
    // ---- Taken at creation -------------------------------------------------------------
    /// The pick-up's own sound, played when it is collected; may be absent.
    Ref<AudioSource> audioSource;
    /// The spawner among the pick-up's parents.
    Ref<BonusSpawner> bonusSpawner;

    void OnCreate() override;
    void OnTriggerBegin(Collider& other) override;
    void OnTriggerEnd(Collider& other) override;

    /// What the pick-up does when collected; the base plays its sound. `player` is the mage
    /// whose collider touched it (null only for a "Player" collider outside any mage).
    virtual void Action(Player* player);

private:
    /// Jumps to a new place from the spawner (the least distance 5 at the start of the run).
    void Relocate(bool start);
    /// The reported collider still overlaps this pick-up where it stands now. A second report of
    /// the same physics step (the mage and its magnet touching at once) comes after the jump.
    bool StillTouching(const Collider& other) const;
};

}  // namespace rw
