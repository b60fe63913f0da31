#include "progression/BonusSpawner.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"

#include <algorithm>
#include <cmath>

namespace rw {

void BonusSpawner::OnStart() {
    World& world = GetWorld();
    _circle = GetComponent<CircleCollider>();
    if (GameObject* mage = world.FindWithTag("Player")) player = mage->GetTransform();
    // Each copy places itself in its creation step.
    const std::size_t kinds = std::min(_quantity.size(), _bonuses.size());
    for (std::size_t kind = 0; kind < kinds; ++kind) {
        const GameObject* prototype = _bonuses[kind].Get();
        if (!prototype) continue;
        for (int n = 0; n < _quantity[kind]; ++n) world.Instantiate(*prototype, &GetTransform());
    }
}

void BonusSpawner::OnUpdate() {
    const Transform* mage = player.Get();
    CircleCollider* circle = _circle.Get();
    if (mage && circle) circle->SetOffset(Vec2(mage->Position()));
}

Vec2 BonusSpawner::GetNewBonusPosition(bool start) {
    Random& random = GetWorld().GetRandom();
    // Both draws always happen, so the random sequence does not depend on the outcome.
    const float u = random.Range(-1.0f, 1.0f);
    const float v = random.Range(-1.0f, 1.0f);
    const float length = std::sqrt(u * u + v * v);
    const Vec2 direction = length > 0 ? Vec2(u, v) / length : Vec2(1, 0);
    const float least = start ? kStartDistance : _minRadius;
    // A circle smaller than the least distance still keeps its pick-ups inside it.
    const CircleCollider* circle = _circle.Get();
    const float radius = circle ? circle->Radius() : least;
    const float distance = random.Range(std::min(least, radius), radius);
    const Transform* mage = player.Get();
    const Vec2 centre = mage ? Vec2(mage->Position()) : Vec2(0, 0);
    return centre + direction * distance;
}

}  // namespace rw
