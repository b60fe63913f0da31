#include "combat/ElectricZone.hpp"

#include "combat/FastRecharge.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/LineRenderer.hpp"
#include "run/Enemy.hpp"

#include <algorithm>

namespace rw {
namespace {

constexpr float kUpgradeShare = 0.1f;

/// The Enemy of a collider tagged "Enemy"; null for anything else.
Enemy* EnemyOf(const Collider& other) {
    if (!other.Object().CompareTag("Enemy")) return nullptr;
    return other.Object().GetComponent<Enemy>();
}

bool Present(const Ref<Enemy>& entry) {
    const Enemy* enemy = entry.Get();
    return enemy && enemy->Object().ActiveInHierarchy();
}

}  // namespace

void ElectricZone::OnCreate() {
    lineRenderer = GetComponent<LineRenderer>();
    startDamage = damage;
    startScale = GetTransform().LocalScale().x;
}

void ElectricZone::OnTriggerBegin(Collider& other) {
    if (Enemy* enemy = EnemyOf(other)) enemies.emplace_back(*enemy);
}

void ElectricZone::OnTriggerEnd(Collider& other) {
    const Enemy* enemy = EnemyOf(other);
    if (!enemy) return;
    const auto entry = std::find_if(enemies.begin(), enemies.end(),
                                    [enemy](const Ref<Enemy>& e) { return e.Get() == enemy; });
    if (entry == enemies.end()) return;
    if (_ticking) {
        *entry = Ref<Enemy>();
    } else {
        enemies.erase(entry);
    }
}

void ElectricZone::OnUpdate() {
    const World& world = GetWorld();
    const float deltaTime = world.Time().DeltaTime();
    // An empty zone keeps what it had counted.
    if (!enemies.empty()) myTime += deltaTime;
    // Tested also when empty: such a tick only restarts the timer.
    if (myTime >= attackInterval * FastRecharge::Multiplier) Tick();
    myTimeCircle += deltaTime;
    if (myTimeCircle >= kOutlineSeconds) ShowNextOutline();
}

void ElectricZone::Tick() {
    // Entries added meanwhile (members released by a dying group) wait for the next tick.
    const float hit = myTime * damage;
    const std::size_t listed = enemies.size();
    _ticking = true;
    for (std::size_t i = 0; i < listed; ++i) {
        if (!Present(enemies[i])) continue;
        enemies[i].Get()->TakeDamage(hit);
    }
    _ticking = false;
    // Gone or hidden: dropped, and the one after each such entry was still hit above.
    std::erase_if(enemies, [](const Ref<Enemy>& entry) { return !Present(entry); });
    myTime = 0;
}

void ElectricZone::ShowNextOutline() {
    myTimeCircle = 0;
    if (circles.empty()) return;  // a zone without outlines is refused when content builds it
    indexCircle += 1;
    if (indexCircle >= static_cast<std::int32_t>(circles.size())) indexCircle = 0;
    // Point by point, so the line keeps its storage from one outline to the next.
    if (LineRenderer* line = lineRenderer.Get()) {
        const std::vector<Vec3>& points = circles[static_cast<std::size_t>(indexCircle)].points;
        line->SetPositionCount(static_cast<int>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i) line->SetPosition(static_cast<int>(i), points[i]);
    }
    GetTransform().SetRotation(RotationZ(GetWorld().GetRandom().Range(0.0f, 360.0f)));
}

void ElectricZone::Upgrade() {
    damage += startDamage * kUpgradeShare;
    Grow(kUpgradeShare);
}

void ElectricZone::Evolution(int indexEvolution) {
    switch (indexEvolution) {
        case 0:
            Grow(0.3f);
            break;
        case 1:
            damage += startDamage;
            Grow(-0.35f);
            break;
        case 2:
            damage += startDamage * 0.5f;
            break;
        default:
            break;
    }
}

void ElectricZone::Grow(float share) {
    const float step = startScale * share;
    GetTransform().SetLocalScale(GetTransform().LocalScale() + Vec3(step, step, step));
}

}  // namespace rw
