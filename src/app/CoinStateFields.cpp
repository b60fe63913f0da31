/*
 * Registers one callback that reads the stored balance and the static pending count side by side,
 * and adds nothing outside the menu and map scenes.
 */
#include "app/CoinStateFields.hpp"

#include "endgame/GameOver.hpp"
#include "platform/core/World.hpp"
#include "platform/services/ProgressStore.hpp"
#include "records/StoreKeys.hpp"

namespace rw::app {

void AddCoinStateFields(StateLine& line) {
    line.Add("coins", [](const World& world, StateValue& state) {
        // The game's own scenes; the tools' Test scene has no coins.
        const std::string& scene = world.ActiveSceneName();
        if (scene != "Menu" && !scene.starts_with("Map_")) return;
        const ProgressStore* store = world.Service<ProgressStore>();
        // Without a store the whole group is missing, the pending count included.
        if (!store) return;
        StateValue& coins = state.Group("coins");
        coins.Set("stored", store->Get(StoreKeys::kCoins));
        coins.Set("pending", GameOver::Coins);
    });
}

}  // namespace rw::app
