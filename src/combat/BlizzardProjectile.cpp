#include "combat/BlizzardProjectile.hpp"

#include "combat/Blizzard.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/CameraShake.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "run/Enemy.hpp"

namespace rw {
namespace {
constexpr LayerMask kEnemyMask = 64;
}  // namespace

void BlizzardProjectile::OnCreate() {
    if (Blizzard* blizzard = Object().GetComponentInParent<Blizzard>()) {
        _blizzard = blizzard->GetTransform();
        _audioSource = blizzard->GetComponent<AudioSource>();
    }
    Object().SetActive(false);
}

void BlizzardProjectile::OnEnable() {
    Transform& transform = GetTransform();
    transform.SetParent(nullptr, true);
    const Vec3 position = transform.Position();
    _targetPosition = Vec2(position);
    transform.SetPosition(Vec3(position.x, position.y + height, 0));
    _locking = false;
}

void BlizzardProjectile::OnUpdate() {
    Transform& transform = GetTransform();
    const float step = speed * GetWorld().Time().DeltaTime();
    const Vec3 target(_targetPosition, 0);
    const Vec3 position = MoveTowards(transform.Position(), target, step);
    transform.SetPosition(Vec3(position.x, position.y, 0));
    // Within one frame's step of the point; with no time passing nothing lands.
    if (glm::distance(Vec2(position), _targetPosition) < step && !_locking) Impact();
}

void BlizzardProjectile::Impact() {
    World& world = GetWorld();
    Transform& transform = GetTransform();
    const Vec3 position = transform.Position();
    // One impact a fall: the update asks for none until the next fall begins.
    _locking = true;
    // Frozen before the damage, so an enemy the impact kills was frozen first.
    if (const PhysicsWorld* physics = world.Service<PhysicsWorld>()) {
        physics->OverlapCircleAll(Vec2(position), radius, kEnemyMask, _hits);
        for (Collider* collider : _hits) {
            if (Enemy* enemy = collider->Object().GetComponent<Enemy>()) {
                enemy->Freeze();
                enemy->TakeDamage(damage);
            }
        }
        _hits.clear();
    }
    if (ParticleSystem* particles = effect.Get()) {
        particles->GetTransform().SetPosition(position);
        particles->Play();
    }
    // A one-shot, so impacts close together overlap.
    if (AudioSource* source = _audioSource.Get()) source->PlayOneShot();
    CameraShake::ShakeOnce(world, shaking);
    Object().SetActive(false);
    if (Transform* blizzard = _blizzard.Get()) transform.SetParent(blizzard, true);
}

}  // namespace rw
