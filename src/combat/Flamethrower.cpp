#include "combat/Flamethrower.hpp"

#include "combat/Projectile.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include <cmath>

namespace rw {
namespace {

/// Below this squared speed the mage counts as standing still.
constexpr float kStandingStill = 1e-10f;

/// trunc(start × share) in single precision, as growth by a share of the start count is meant.
std::int32_t ShareOf(std::int32_t start, float share) {
    return static_cast<std::int32_t>(static_cast<float>(start) * share);
}

}  // namespace

void Flamethrower::OnCreate() {
    if (const Transform* parent = GetTransform().Parent()) {
        _player = parent->Object().GetComponent<Rigidbody>();
        // Until the mage next moves, the flames go the way it looks: its sprite faces right
        // unless mirrored.
        const SpriteRenderer* look = parent->Object().GetComponent<SpriteRenderer>();
        AimAlong({look && look->flipX ? -1.0f : 1.0f, 0});
    }
    _startAmountOfFire = _amountOfFire;
    // The own audio source, the start damage and the prototype's damage.
    PrototypeStrike::OnCreate();
}

void Flamethrower::OnUpdate() {
    World& world = GetWorld();
    const bool running = world.Time().TimeScale() > 0;
    // Turned about z only: the up direction follows the velocity within the play plane.
    if (const Rigidbody* player = _player.Get(); player && running) {
        const Vec2 velocity = player->Velocity();
        if (glm::dot(velocity, velocity) >= kStandingStill) AimAlong(velocity);
    }
    if (CooldownRanOut()) StartSequence(Burst());
    if (AudioSource* audio = _audioSource.Get()) audio->mute = !running;
}

void Flamethrower::OnFixedUpdate() {
    // The flames ride with the mage: each flies at its own speed along its heading plus the
    // mage's velocity, so a running mage does not outrun its own jet.
    const Rigidbody* player = _player.Get();
    const Vec2 carried = player ? player->Velocity() : Vec2{0, 0};
    for (const Transform* root : GetTransform().Children()) {
        const Projectile* flame = root->Object().GetComponentInChildren<Projectile>();
        Rigidbody* body = flame ? flame->GetComponent<Rigidbody>() : nullptr;
        if (body) body->SetVelocity(Vec2(flame->GetTransform().Up()) * flame->speed + carried);
    }
}

Sequence Flamethrower::Burst() {
    World& world = GetWorld();
    if (AudioSource* audio = _audioSource.Get()) audio->Play();
    // The count is read at every step: an upgrade during the burst lengthens it.
    for (std::int32_t i = 0; i < _amountOfFire; ++i) {
        if (const GameObject* prototype = _projectile.Get()) {
            Transform& self = GetTransform();
            const float angle = self.EulerAngles().z + world.GetRandom().Range(-_randomAngle, _randomAngle);
            world.Instantiate(*prototype, self.Position(), RotationZ(angle), &self);
        }
        PlaceRoots();
        // In game time, and a frame at the least: a paused run holds the burst.
        if (_delay > 0) {
            co_await WaitSeconds{_delay};
        } else {
            do {
                co_await NextFrame{};
            } while (world.Time().TimeScale() <= 0);
        }
    }
    if (AudioSource* audio = _audioSource.Get()) audio->Stop();
}

void Flamethrower::AimAlong(Vec2 direction) {
    GetTransform().SetRotation(RotationZ(std::atan2(-direction.x, direction.y) * kRadToDeg));
}

void Flamethrower::PlaceRoots() {
    const auto& roots = GetTransform().Children();
    for (std::size_t i = 0; i < roots.size(); ++i) roots[i]->SetLocalPosition({0, 0, static_cast<float>(i)});
}

const GameObject* Flamethrower::StrikePrototype() const {
    return _projectile.Get();
}

void Flamethrower::Upgrade() {
    _amountOfFire += ShareOf(_startAmountOfFire, 0.2f);
}

void Flamethrower::Evolution(int indexEvolution) {
    if (indexEvolution == 0) {
        _amountOfFire += ShareOf(_startAmountOfFire, 0.5f);
    } else {
        PrototypeStrike::Evolution(indexEvolution);
    }
}

}  // namespace rw
