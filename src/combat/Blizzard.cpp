#include "combat/Blizzard.hpp"

#include "combat/BlizzardProjectile.hpp"
#include "combat/FastRecharge.hpp"
#include "platform/core/World.hpp"

namespace rw {
namespace {
constexpr float kUpgradeDamage = 0.1f;
constexpr float kUpgradeNumber = 0.2f;
constexpr float kEvolutionNumber = 0.5f;
constexpr float kEvolutionCooldown = 0.65f;
constexpr float kEvolutionDamage = 0.5f;

/// trunc(start × factor), the product taken in single precision.
std::int32_t Share(std::int32_t start, float factor) {
    return static_cast<std::int32_t>(static_cast<float>(start) * factor);
}
}  // namespace

void Blizzard::OnCreate() {
    Transform& transform = GetTransform();
    if (transform.ChildCount() > kTemplateIndex) projectile = transform.Child(kTemplateIndex).Object();
    _projectiles.clear();
    for (int i = kTemplateIndex; i < transform.ChildCount(); ++i) {
        if (auto* ice = transform.Child(i).Object().GetComponent<BlizzardProjectile>())
            _projectiles.emplace_back(*ice);
    }
    TopUp();
    if (const GameObject* model = projectile.Get()) {
        if (const auto* ice = model->GetComponent<BlizzardProjectile>()) startDamage = ice->damage;
    }
    startNumberOfBlizzard = numberOfBlizzard;
}

void Blizzard::OnUpdate() {
    // Game time: the timer stands still while the run does.
    myTime += GetWorld().Time().DeltaTime();
    // The multiplier as it is at this moment.
    if (myTime >= cooldown * FastRecharge::Multiplier) {
        myTime = 0;
        StartSequence(Volley());
    }
}

Sequence Blizzard::Volley() {
    Transform& transform = GetTransform();
    // Only the projectiles resting now take part; those still falling stay out of it.
    const int n = transform.ChildCount();
    const Vec3 centre = transform.Position();
    Random& random = GetWorld().GetRandom();
    for (int i = 1; i < n; ++i) {
        // The one taken before has left the children. A volley running alongside may have
        // taken the rest.
        if (transform.ChildCount() <= kTemplateIndex) break;
        GameObject& ice = transform.Child(kTemplateIndex).Object();
        // rx is drawn first.
        const float rx = random.Range(-1.0f, 1.0f);
        const float ry = random.Range(-1.0f, 1.0f);
        ice.GetTransform().SetPosition(Vec3(centre.x + rx * radius, centre.y + ry * radius, 0));
        ice.SetActive(true);
        co_await WaitSeconds{kDropInterval};
    }
}

void Blizzard::TopUp() {
    const GameObject* model = projectile.Get();
    if (!model) return;
    Transform& transform = GetTransform();
    World& world = GetWorld();
    // The first child, the projectiles, falling ones included, and one.
    for (int k = static_cast<int>(_projectiles.size()) + 2; k < numberOfBlizzard; ++k) {
        // A copy of a resting template is hidden and so not created yet; showing it once runs
        // its creation step, which rests it, so that its first activation by a volley falls.
        const bool resting = !model->ActiveSelf();
        GameObject& clone = world.Instantiate(*model, &transform);
        if (resting) clone.SetActive(true);
        if (auto* ice = clone.GetComponent<BlizzardProjectile>()) _projectiles.emplace_back(*ice);
    }
}

void Blizzard::RaiseDamage(float amount) {
    for (const Ref<BlizzardProjectile>& projectile : _projectiles) {
        if (BlizzardProjectile* ice = projectile.Get()) ice->damage += amount;
    }
}

void Blizzard::Upgrade() {
    RaiseDamage(startDamage * kUpgradeDamage);
    numberOfBlizzard += Share(startNumberOfBlizzard, kUpgradeNumber);
    // Clones carry the template's damage as raised above.
    TopUp();
}

void Blizzard::Evolution(int indexEvolution) {
    switch (indexEvolution) {
        case 0:
            numberOfBlizzard += Share(startNumberOfBlizzard, kEvolutionNumber);
            TopUp();
            break;
        case 1:
            cooldown *= kEvolutionCooldown;
            break;
        case 2:
            RaiseDamage(startDamage * kEvolutionDamage);
            break;
        default:
            break;
    }
}

}  // namespace rw
