/*
 * Registers the fields that describe a run in a map scene: its clock and kills, the mage, and the
 * panels that interrupt it. Each callback here first tests the scene name and then finds its
 * objects afresh, so no pointer is kept between state lines. The progression fields are added last
 * through their own function.
 */
#include "app/RunStateFields.hpp"

#include "app/ProgressionStateFields.hpp"

#include "platform/core/World.hpp"
#include "platform/services/ProgressStore.hpp"
#include "records/StoreKeys.hpp"
#include "run/GameController.hpp"
#include "run/Pause.hpp"
#include "run/Player.hpp"
#include "run/Score.hpp"

namespace rw::app {
namespace {

// Tests the prefix only, so any scene whose name begins with Map_ counts.
bool InMap(const World& world) {
    return world.ActiveSceneName().starts_with("Map_");
}

const Player* FindPlayer(const World& world) {
    // Hidden after death, and still the run's mage.
    return world.FindObjectOfType<Player>(true);
}

}  // namespace

void AddRunStateFields(StateLine& line) {
    line.Add("run", [](const World& world, StateValue& state) {
        if (!InMap(world)) return;
        StateValue& run = state.Group("run");
        // Time and kills are static values that need no scene object, so this group appears in
        // every map scene.
        run.Set("time", Score::Time);
        run.Set("kills", Score::enemiesKilled);
    });
    line.Add("player", [](const World& world, StateValue& state) {
        if (!InMap(world)) return;
        const Player* player = FindPlayer(world);
        // Without a player the whole group is left out, rather than filled with zeros.
        if (!player) return;
        StateValue& group = state.Group("player");
        const Vec3 position = player->GetTransform().Position();
        group.Set("x", position.x);
        group.Set("y", position.y);
        group.Set("active", player->Object().ActiveSelf());
        group.Set("health", player->Value);
        group.Set("maxHealth", player->_maxHealth);
        group.Set("shield", player->ShieldCharge);
        group.Set("speed", player->Speed);
        group.Set("invulnerable", player->_invulnerability);
        const ProgressStore* store = world.Service<ProgressStore>();
        // Reads 0 when there is no store.
        group.Set("mage", store ? store->Get(StoreKeys::kMage) : 0);
    });
    line.Add("panels.run", [](const World& world, StateValue& state) {
        if (!InMap(world)) return;
        StateValue& panels = state.Group("panels");
        const Pause* pause = world.FindObjectOfType<Pause>(true);
        // A missing pause object reads as closed; the field itself stays.
        panels.Set("pause", pause && pause->IsOpen());
        const GameController* controller = world.FindObjectOfType<GameController>(true);
        // Without a controller both panel pointers are null, and both fields below read false.
        const GameObject* revival = controller ? controller->_revivalPanel.Get() : nullptr;
        const GameObject* gameOver = controller ? controller->_gameOverPanel.Get() : nullptr;
        panels.Set("revival", revival && revival->ActiveSelf());
        panels.Set("gameOver", gameOver && gameOver->ActiveSelf());
    });
    // These callbacks do not test for a map scene; they depend on finding their own objects.
    AddProgressionStateFields(line);
}

}  // namespace rw::app
