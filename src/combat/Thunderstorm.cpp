#include "combat/Thunderstorm.hpp"

#include "combat/FastRecharge.hpp"
#include "combat/ThunderstormProjectile.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/CameraShake.hpp"
#include "run/Enemy.hpp"

#include <algorithm>
#include <utility>

namespace rw {
namespace {
constexpr LayerMask kEnemyMask = 64;
constexpr float kUpgradeDamage = 0.1f;
constexpr float kEvolutionCooldown = 0.65f;
constexpr float kEvolutionDamage = 0.5f;

Vec2 PositionOf(const Collider& collider) {
    return Vec2(collider.GetTransform().Position());
}
}  // namespace

void Thunderstorm::OnCreate() {
    const Transform& transform = GetTransform();
    if (transform.ChildCount() > kTemplateIndex) _projectile = transform.Child(kTemplateIndex).Object();
    _audioSource = GetComponent<AudioSource>();
    _startDamage = _damage;
}

void Thunderstorm::OnUpdate() {
    // Game time: the timer stands still while the run does.
    _myTime += GetWorld().Time().DeltaTime();
    // The multiplier as it is at this moment.
    if (_myTime >= _cooldown * FastRecharge::Multiplier) {
        _myTime = 0;
        Volley();
    }
}

void Thunderstorm::Volley() {
    World& world = GetWorld();
    const PhysicsWorld* physics = world.Service<PhysicsWorld>();
    if (!physics) return;
    Transform& transform = GetTransform();
    const Vec2 centre(transform.Position());
    physics->OverlapCircleAll(centre, _radius, kEnemyMask, _inRange);
    // Once per volley, however many bolts strike.
    if (!_inRange.empty()) {
        CameraShake::ShakeOnce(world, _shaking);
        if (AudioSource* source = _audioSource.Get()) source->Play();
    }
    const std::size_t bolts = static_cast<std::size_t>(transform.ChildCount());
    const std::size_t strikes = std::min(bolts, _inRange.size());
    for (std::size_t i = 0; i < strikes; ++i) {
        // A partial selection sort that stops after as many places as there are bolts; of
        // two at the same distance the one earlier in the query result comes first.
        float nearest = glm::distance(centre, PositionOf(*_inRange[i]));
        for (std::size_t j = i + 1; j < _inRange.size(); ++j) {
            const float distance = glm::distance(centre, PositionOf(*_inRange[j]));
            if (distance < nearest) {
                std::swap(_inRange[i], _inRange[j]);
                nearest = distance;
            }
        }
        // The strike detaches the bolt, so the next resting one is at index 0 again.
        Collider& target = *_inRange[i];
        if (transform.ChildCount() <= kTemplateIndex) break;
        GameObject& bolt = transform.Child(kTemplateIndex).Object();
        const Vec2 struck = PositionOf(target);
        bolt.GetTransform().SetPosition(Vec3(struck, 0));
        bolt.SetActive(true);
        if (Enemy* enemy = target.Object().GetComponent<Enemy>()) enemy->TakeDamage(_damage);
    }
    _inRange.clear();
}

void Thunderstorm::AddBolts(int count) {
    GameObject* model = _projectile.Get();
    if (!model) return;
    // The template carries its particle effect when cloned, even while it plays elsewhere.
    if (auto* bolt = model->GetComponent<ThunderstormProjectile>()) bolt->ReturnParticle();
    World& world = GetWorld();
    for (int i = 0; i < count; ++i) {
        // A copy of a resting template is hidden and so not created yet; showing it once runs
        // its creation step, which rests it and draws its own shape, so that its first strike
        // shows.
        const bool resting = !model->ActiveSelf();
        GameObject& clone = world.Instantiate(*model, &GetTransform());
        if (resting) clone.SetActive(true);
    }
}

void Thunderstorm::Upgrade() {
    _damage += _startDamage * kUpgradeDamage;
    AddBolts(1);
}

void Thunderstorm::Evolution(int indexEvolution) {
    switch (indexEvolution) {
        case 0:
            AddBolts(2);
            break;
        case 1:
            _cooldown *= kEvolutionCooldown;
            break;
        case 2:
            _damage += _startDamage * kEvolutionDamage;
            break;
        default:
            break;
    }
}

}  // namespace rw
