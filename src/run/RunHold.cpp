#include "run/RunHold.hpp"

#include "platform/core/World.hpp"

namespace rw {

bool RunHold::Held(const World& world, const RunHold* except) {
    // Only on a panel's closing, so the walk over the scene is rare.
    for (const RunHold* hold : world.FindObjectsOfType<RunHold>()) {
        if (hold != except && hold->HoldsRun()) return true;
    }
    return false;
}

void RunHold::Release(World& world, const RunHold& closing) {
    if (!Held(world, &closing)) world.SetTimeScale(1);
}

}  // namespace rw
