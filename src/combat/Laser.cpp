#include "combat/Laser.hpp"

#include "combat/FastRecharge.hpp"
#include "combat/PrototypeProjectile.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"

namespace rw {

void Laser::OnCreate() {
    _audioSource = GetComponent<AudioSource>();
    _startNumberOfLasers = _numberOfLasers;
    _startDamage = _damage;
    ShareDamage();
}

void Laser::OnUpdate() {
    _myTime += GetWorld().Time().DeltaTime();
    if (_myTime >= _cooldown * FastRecharge::Multiplier) {
        _myTime = 0;
        StartSequence(Volley());
    }
}

Sequence Laser::Volley() {
    World& world = GetWorld();
    // 1. Not stopped at the end: the zap rings out on its own.
    if (AudioSource* audio = _audioSource.Get()) audio->Play();
    // 2. The count is read at every step: an upgrade during the volley lengthens it.
    for (std::int32_t i = 0; i < _numberOfLasers; ++i) {
        // a. Top-level: a beam flies on its own once fired, wherever the mage goes.
        if (const GameObject* prototype = _laser.Get()) {
            world.Instantiate(*prototype, GetTransform().Position(),
                              RotationZ(world.GetRandom().Range(0.0f, 360.0f)));
        }
        // b.
        if (_delay > 0) co_await WaitSeconds{_delay};
    }
}

void Laser::ShareDamage() const {
    if (Projectile* beam = PrototypeProjectile(_laser.Get())) beam->damage = _damage;
}

void Laser::Upgrade() {
    _numberOfLasers += 1;
}

void Laser::Evolution(int indexEvolution) {
    switch (indexEvolution) {
        case 0:
            _numberOfLasers += 2;
            break;
        case 1:
            _cooldown *= 0.65f;
            break;
        case 2:
            _damage += _startDamage * 0.5f;
            ShareDamage();
            break;
        default:
            break;
    }
}

}  // namespace rw
