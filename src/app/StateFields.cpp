/*
 * Registers the state providers for the scene, audio, focus and advertisement. Each lambda runs
 * later, whenever the line is built, and reads the world as it is then; a provider with nothing to
 * report leaves its field out.
 */
#include "app/StateFields.hpp"

#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/UiSystem.hpp"

#include <algorithm>

namespace rw::app {

void AddCoreStateFields(StateLine& line, std::function<bool()> adShowing) {
    line.Add("scene", [](const World& world, StateValue& state) {
        state.Set("scene", world.ActiveSceneName());
        state.Set("frame", world.Time().FrameCount());
        state.Set("timeScale", world.Time().TimeScale());
    });
    line.Add("audio", [](const World& world, StateValue& state) {
        const AudioMixer* mixer = AudioMixer::Of(world);
        // Without a mixer the whole "audio" group is absent, not filled with zeros.
        if (!mixer) return;
        StateValue& audio = state.Group("audio");
        audio.Set("vfx", mixer->GetFloat("VFX").value_or(0));
        audio.Set("music", mixer->GetFloat("Music").value_or(0));
        StateValue::Array playing;
        if (AudioSystem* system = AudioSystem::Of(world)) {
            system->Sources().ForEach([&](const AudioSource& source) {
                // Lists looping sources that are playing now, so one-shot sounds do not appear.
                if (!source.loop || !source.IsPlaying()) return;
                const std::string& name = source.clip->name;
                // Several sources playing the same clip give one entry.
                const bool listed = std::any_of(playing.begin(), playing.end(),
                                                [&](const StateValue& v) { return v.AsString() == name; });
                if (!listed) playing.emplace_back(name);
            });
        }
        audio.Set("playing", std::move(playing));
    });
    line.Add("focus", [](const World& world, StateValue& state) {
        // The element the keyboard's focus frames now, when it is shown.
        const UiSystem* ui = UiSystem::Of(world);
        // Leaves "focus" out when no visible rectangle exists for it.
        if (!ui || !ui->Focus().VisibleRect(*ui)) return;
        state.Set("focus", ui->Focus().Focused()->Object().Name());
    });
    line.Add("panels.ad", [adShowing = std::move(adShowing)](const World&, StateValue& state) {
        // Group shares "panels" with other providers, so their members survive. An empty callback
        // counts as no advertisement.
        state.Group("panels").Set("ad", adShowing ? adShowing() : false);
    });
}

}  // namespace rw::app
