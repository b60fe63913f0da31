/*
 * Keeps the cooldown timer and damage figures for derived strikes, which poll the timer from their
 * update and supply the prototype that receives the damage.
 */
#include "combat/PrototypeStrike.hpp"

#include "combat/FastRecharge.hpp"
#include "combat/PrototypeProjectile.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"

namespace rw {

void PrototypeStrike::OnCreate() {
    _audioSource = GetComponent<AudioSource>();
    _startDamage = _damage;
    ShareDamage();
}

void PrototypeStrike::Evolution(int indexEvolution) {
    switch (indexEvolution) {
        case 1:
            _cooldown *= 0.65f;
            break;
        case 2:
            // Grows from the start damage, so repeats add evenly: 10 becomes 15, then 20.
            _damage += _startDamage * 0.5f;
            ShareDamage();
            break;
        default:
            break;
    }
}

bool PrototypeStrike::CooldownRanOut() {
    _myTime += GetWorld().Time().DeltaTime();
    if (_myTime >= _cooldown * FastRecharge::Multiplier) {
        // Any overshoot is dropped, so one call reports at most one volley.
        _myTime = 0;
        return true;
    }
    return false;
}

void PrototypeStrike::ShareDamage() const {
    if (Projectile* projectile = PrototypeProjectile(StrikePrototype())) projectile->damage = _damage;
}

}  // namespace rw
