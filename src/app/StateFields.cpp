#include "app/StateFields.hpp"

#include "platform/core/World.hpp"

namespace rw::app {

void AddCoreStateFields(StateLine& line, std::function<bool()> adShowing) {
    line.Add("scene", [](const World& world, StateValue& state) {
        state.Set("scene", world.ActiveSceneName());
        state.Set("frame", world.Time().FrameCount());
        state.Set("timeScale", world.Time().TimeScale());
    });
    line.Add("panels.ad", [adShowing = std::move(adShowing)](const World&, StateValue& state) {
        state.Group("panels").Set("ad", adShowing ? adShowing() : false);
    });
}

}  // namespace rw::app
