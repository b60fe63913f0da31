#include "combat/Laser.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"

namespace rw {

void Laser::OnCreate() {
    _startNumberOfLasers = _numberOfLasers;
    // The own audio source, the start damage and the prototype's damage.
    PrototypeStrike::OnCreate();
}

void Laser::OnUpdate() {
    if (CooldownRanOut()) StartSequence(Volley());
}

Sequence Laser::Volley() {
    World& world = GetWorld();
    // Not stopped at the end: the zap rings out on its own.
    if (AudioSource* audio = _audioSource.Get()) audio->Play();
    // The count is read at every step: an upgrade during the volley lengthens it.
    for (std::int32_t i = 0; i < _numberOfLasers; ++i) {
        // Top-level: a beam flies on its own once fired, wherever the mage goes.
        if (const GameObject* prototype = _laser.Get()) {
            world.Instantiate(*prototype, GetTransform().Position(),
                              RotationZ(world.GetRandom().Range(0.0f, 360.0f)));
        }
        if (_delay > 0) co_await WaitSeconds{_delay};
    }
}

const GameObject* Laser::StrikePrototype() const {
    return _laser.Get();
}

void Laser::Upgrade() {
    _numberOfLasers += 1;
}

void Laser::Evolution(int indexEvolution) {
    if (indexEvolution == 0) {
        _numberOfLasers += 2;
    } else {
        PrototypeStrike::Evolution(indexEvolution);
    }
}

}  // namespace rw
