// PrototypeStrike: what the flamethrower and the laser share — an ability that, each time its
// cooldown runs out, sends out clones of one projectile prototype. The damage that counts is the
// one on the prototype's Projectile: the ability writes its own there at creation and after each
// change, and every clone takes the value the prototype has when it is cloned. Only derived from;
// Flamethrower and Laser say what a volley is.
#pragma once

#include "platform/core/Handle.hpp"
#include "progression/Ability.hpp"

namespace rw {

class AudioSource;
class GameObject;

class PrototypeStrike : public Ability {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// Damage of each clone (a flame, a beam).
    float _damage = 0;
    /// Seconds between volleys, before FastRecharge::Multiplier.
    float _cooldown = 1;

    /// Takes the own audio source, records the start damage and hands the damage to the prototype.
    void OnCreate() override;
    /// 1: cooldown × 0.65; 2: damage + 0.5 × start damage; any other value: nothing.
    void Evolution(int indexEvolution) override;

protected:
    /// The prototype the volleys clone, or null while none is set.
    virtual const GameObject* StrikePrototype() const = 0;
    /// Advances the cooldown timer by this frame's time; true, with the timer back at 0, once it
    /// reaches the cooldown as FastRecharge shortens it at that moment.
    bool CooldownRanOut();
    /// The prototype's Projectile takes `_damage`, so every later clone does.
    void ShareDamage() const;

    Ref<AudioSource> _audioSource;
    float _myTime = 0;
    float _startDamage = 0;
};

}  // namespace rw
