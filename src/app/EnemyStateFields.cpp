#include "app/EnemyStateFields.hpp"

#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "run/Enemy.hpp"
#include "run/EnemySpawner.hpp"

#include <cmath>

namespace rw::app {
namespace {

/// Living enemies whose centre lies inside the main camera's view: what the player sees. An
/// enemy playing its death effect is still active but already hidden, so it is not counted.
int OnScreen(const World& world) {
    const Camera* camera = Camera::Main(world);
    if (!camera) return 0;
    const Vec3 centre = camera->GetTransform().Position();
    const Vec2 half = camera->HalfExtents();
    int count = 0;
    // By tag rather than by pool: a group's released members fight outside every pool.
    for (const GameObject* object : world.FindAllWithTag("Enemy")) {
        const Enemy* enemy = object->GetComponent<Enemy>();
        if (!enemy || !enemy->Active || !object->ActiveInHierarchy()) continue;
        const Vec3 at = object->GetTransform().Position();
        if (std::abs(at.x - centre.x) <= half.x && std::abs(at.y - centre.y) <= half.y) ++count;
    }
    return count;
}

}  // namespace

void AddEnemyStateFields(StateLine& line) {
    line.Add("enemies", [](const World& world, StateValue& state) {
        if (!world.ActiveSceneName().starts_with("Map_")) return;
        const EnemySpawner* spawner = world.FindObjectOfType<EnemySpawner>(true);
        if (!spawner) return;
        StateValue& enemies = state.Group("enemies");
        enemies.Set("active", spawner->ActiveCount());
        enemies.Set("pooled", spawner->PooledCount());
        enemies.Set("onScreen", OnScreen(world));
    });
}

}  // namespace rw::app
