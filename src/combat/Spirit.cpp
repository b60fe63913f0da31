#include "combat/Spirit.hpp"

#include "combat/FastRecharge.hpp"
#include "combat/Projectile.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rw {
namespace {
constexpr LayerMask kEnemyMask = 64;
constexpr float kFasterFire = 0.65f;
constexpr float kEvolutionFactor = 1.5f;

Vec2 PositionOf(const Collider& collider) {
    return Vec2(collider.GetTransform().Position());
}

/// The unsigned angle in degrees between up and `v`; 0 when `v` has no length.
float AngleFromUp(const Vec2& v) {
    const double length = std::sqrt(static_cast<double>(glm::dot(v, v)));
    if (length < 1e-15) return 0;
    const double cosine = std::clamp(static_cast<double>(v.y) / length, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine)) * kRadToDeg;
}
}  // namespace

void Spirit::OnCreate() {
    Transform& transform = GetTransform();
    if (transform.ChildCount() > 0) spirits.emplace_back(transform.Child(0));
    ApplyLayout();
    // The prototype is shared by every run of the program: this run's damage goes on it now.
    SetProjectileDamage();
}

void Spirit::OnUpdate() {
    myTime += GetWorld().Time().DeltaTime();
    const float count = static_cast<float>(spirits.empty() ? 1 : spirits.size());
    if (myTime < rateOfFire * FastRecharge::Multiplier / count) return;
    // The timer keeps growing, so the first enemy to come in range is shot at once.
    const PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>();
    if (!physics || !physics->AnyOverlap(Vec2(GetTransform().Position()), detectionRadius, kEnemyMask))
        return;
    myTime = 0;
    Shoot();
    index += 1;
    if (index >= static_cast<int>(spirits.size())) index = 0;
}

void Spirit::Shoot() {
    const PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>();
    const GameObject* prototype = projectile.Get();
    if (!physics || !prototype || index < 0 || index >= static_cast<int>(spirits.size())) return;
    const Transform* spirit = spirits[static_cast<std::size_t>(index)].Get();
    if (!spirit) return;
    physics->OverlapCircleAll(Vec2(GetTransform().Position()), detectionRadius, kEnemyMask, _inRange);
    const Vec3 position = spirit->Position();
    const Collider* target = Target(Vec2(position));
    if (!target) {
        _inRange.clear();
        return;
    }
    const Vec2 aim = PositionOf(*target);
    _inRange.clear();
    const float angle = AngleFromUp(aim - Vec2(position));
    // Counter-clockwise toward a target on the left, so the shot's up points at it.
    const float turn = aim.x < position.x ? angle : -angle;
    GetWorld().Instantiate(*prototype, Vec3(position.x, position.y, 0), RotationZ(turn));
}

const Collider* Spirit::Target(const Vec2& from) {
    if (_inRange.empty()) return nullptr;
    const std::size_t rank = static_cast<std::size_t>(index) % _inRange.size();
    // A partial selection sort that stops at the place this spirit's turn asks for.
    for (std::size_t i = 0; i <= rank; ++i) {
        float best = glm::distance(from, PositionOf(*_inRange[i]));
        for (std::size_t j = i + 1; j < _inRange.size(); ++j) {
            const float distance = glm::distance(from, PositionOf(*_inRange[j]));
            if (distance < best) {
                std::swap(_inRange[i], _inRange[j]);
                best = distance;
            }
        }
    }
    return _inRange[rank];
}

void Spirit::Upgrade() {
    Transform& transform = GetTransform();
    const Transform* first = spirits.empty() ? nullptr : spirits.front().Get();
    if (!first) return;
    GameObject& copy = GetWorld().Instantiate(first->Object(), &transform);
    spirits.emplace_back(copy.GetTransform());
    ApplyLayout();
}

void Spirit::Evolution(int indexEvolution) {
    switch (indexEvolution) {
        case 0:
            Upgrade();
            Upgrade();
            break;
        case 1:
            rateOfFire *= kFasterFire;
            break;
        case 2:
            damage *= kEvolutionFactor;
            SetProjectileDamage();
            break;
        default:
            break;
    }
}

void Spirit::SetProjectileDamage() {
    if (const GameObject* prototype = projectile.Get()) {
        if (auto* shot = prototype->GetComponent<Projectile>()) shot->damage = damage;
    }
}

void Spirit::ApplyLayout() {
    // Content guarantees a layout for every number of spirits reached; without one they stay put.
    const std::size_t n = spirits.size();
    if (n == 0 || spiritPositions.size() < n) return;
    const std::vector<Vec2>& layout = spiritPositions[n - 1].positions;
    for (std::size_t m = 0; m < n && m < layout.size(); ++m) {
        if (Transform* spirit = spirits[m].Get()) spirit->SetLocalPosition(Vec3(layout[m], 0));
    }
}

}  // namespace rw
