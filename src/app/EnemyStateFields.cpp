#include "app/EnemyStateFields.hpp"

#include "platform/core/World.hpp"
#include "run/EnemySpawner.hpp"

namespace rw::app {

void AddEnemyStateFields(StateLine& line) {
    line.Add("enemies", [](const World& world, StateValue& state) {
        if (!world.ActiveSceneName().starts_with("Map_")) return;
        const EnemySpawner* spawner = world.FindObjectOfType<EnemySpawner>(true);
        if (!spawner) return;
        StateValue& enemies = state.Group("enemies");
        enemies.Set("active", spawner->ActiveCount());
        enemies.Set("pooled", spawner->PooledCount());
    });
}

}  // namespace rw::app
