#include "meta/SpawnMage.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/services/ProgressStore.hpp"
#include "records/StoreKeys.hpp"

namespace rw {

void SpawnMage::OnCreate() {
    World& world = GetWorld();
    const ProgressStore* store = world.Service<ProgressStore>();
    const int chosen = store ? store->Get(StoreKeys::kMage) : 0;
    const bool known = chosen >= 0 && chosen < static_cast<int>(mages.size());
    const GameObject* prototype = known ? mages[static_cast<std::size_t>(chosen)].Get() : nullptr;
    if (!prototype) {
        // A stored index this build has no mage for (a damaged store, a list cut short) would
        // leave the run without a mage; the first mage plays instead and the store is left alone.
        prototype = mages.empty() ? nullptr : mages.front().Get();
        log::Warnf("SpawnMage: no mage prototype for \"{}\" = {} ({} listed){}", StoreKeys::kMage, chosen,
                   mages.size(), prototype ? "; mage 0 plays" : "");
        if (!prototype) return;
    }
    // At the prototype's own pose, at the top of the scene.
    GameObject& mage = world.Instantiate(*prototype);
    _spawned = mage;
    _mageSpawned.Invoke(mage);
}

}  // namespace rw
