#include "run/Enemy_2.hpp"

#include "platform/core/World.hpp"

#include <algorithm>

namespace rw {

void Enemy_2::OnCreate() {
    // The group runs its members' creation by hand; the engine's own call comes later.
    if (_init) return;
    _init = true;
    Enemy::OnCreate();
    // So that members are ready whichever object is created first.
    _positionEnemies.clear();
    for (const Ref<Enemy_2>& member : _enemies) {
        Enemy_2* enemy = member.Get();
        if (!enemy) continue;
        _positionEnemies.emplace_back(enemy->GetTransform().LocalPosition());
        enemy->OnCreate();
    }
    const Transform* parent = GetTransform().Parent();
    _enemyParent = parent ? parent->Object().GetComponent<Enemy_2>() : nullptr;
    if (_enemyParent) Object().SetActive(false);
}

void Enemy_2::OnEnable() {
    Active = true;
    // Released members come home, still hidden, to the places they had at creation.
    for (std::size_t j = 0; j < _enemies.size() && j < _positionEnemies.size(); ++j) {
        Enemy_2* member = _enemies[j].Get();
        if (!member) continue;
        Transform& transform = member->GetTransform();
        transform.SetParent(&GetTransform(), false);
        transform.SetLocalPosition(Vec3(_positionEnemies[j], 0));
    }
}

void Enemy_2::Death() {
    // Each member keeps, in the world, the size its local scale gave it inside the group.
    for (const Ref<Enemy_2>& ref : _enemies) {
        Enemy_2* member = ref.Get();
        if (!member) continue;
        Transform& transform = member->GetTransform();
        const Vec3 scale = transform.LocalScale();
        transform.SetParent(nullptr, true);
        member->Object().SetActive(true);
        transform.SetLocalScale(scale);
    }
    Enemy::Death();
}

void Enemy_2::Disable() {
    // The group's own reset waits for its last member: until then it stays active.
    if (!_enemies.empty()) return;
    Enemy::Disable();
    Enemy_2* group = _enemyParent.Get();
    if (!group) return;
    const bool anyActive =
        std::any_of(group->_enemies.begin(), group->_enemies.end(), [](const Ref<Enemy_2>& m) {
            const Enemy_2* member = m.Get();
            return member && member->Active;
        });
    if (!anyActive) group->Enemy::Disable();
}

}  // namespace rw
