#include "app/CoinStateFields.hpp"

#include "endgame/GameOver.hpp"
#include "meta/StoreKeys.hpp"
#include "platform/core/World.hpp"
#include "platform/services/ProgressStore.hpp"

namespace rw::app {

void AddCoinStateFields(StateLine& line) {
    line.Add("coins", [](const World& world, StateValue& state) {
        const ProgressStore* store = world.Service<ProgressStore>();
        if (!store) return;
        StateValue& coins = state.Group("coins");
        coins.Set("stored", store->Get(StoreKeys::kCoins));
        coins.Set("pending", GameOver::Coins);
    });
}

}  // namespace rw::app
