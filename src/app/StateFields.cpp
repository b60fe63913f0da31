#include "app/StateFields.hpp"

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/World.hpp"

namespace rw::app {

void AddCoreStateFields(StateLine& line, std::function<bool()> adShowing) {
    line.Add("scene", [](const World& world, StateValue& state) {
        state.Set("scene", world.ActiveSceneName());
        state.Set("frame", world.Time().FrameCount());
        state.Set("timeScale", world.Time().TimeScale());
    });
    line.Add("audio", [](const World& world, StateValue& state) {
        const AudioMixer* mixer = AudioMixer::Of(world);
        if (!mixer) return;
        StateValue& audio = state.Group("audio");
        audio.Set("vfx", mixer->GetFloat("VFX").value_or(0));
        audio.Set("music", mixer->GetFloat("Music").value_or(0));
    });
    line.Add("panels.ad", [adShowing = std::move(adShowing)](const World&, StateValue& state) {
        state.Group("panels").Set("ad", adShowing ? adShowing() : false);
    });
}

}  // namespace rw::app
