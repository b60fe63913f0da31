// AudioSettings: the two mute switches of the settings panel. Each drives one volume of the
// game's mixer ("VFX" for sound effects, "Music") and is remembered in the progress store. A
// switch that is on means the sound is off. The toggles' value changes call VFX and Music.
// The application calls ApplyStored once at start, so a run begun without the menu is as
// quiet as the player left it.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class AudioMixer;
class ProgressStore;
class Toggle;

class AudioSettings : public Behaviour {
public:
    /// Mixer levels written for a muted and a sounding group, in decibels.
    static constexpr float kMuted = -80;
    static constexpr float kFull = 0;

    // ---- Scene values ------------------------------------------------------------------
    /// The game's mixer; the world's own when content leaves it empty. A service that
    /// outlives every scene, so holding it is safe.
    AudioMixer* audioMixer = nullptr;
    /// On: sound effects muted.
    Ref<Toggle> vfx;
    /// On: music muted.
    Ref<Toggle> music;

    /// Shows the stored switches and applies them to the mixer.
    void OnCreate() override;

    void VFX(bool state);
    void Music(bool state);

    /// Sets both mixer levels from the stored switches ("VFX" and "Music"; absent means on).
    static void ApplyStored(const ProgressStore& store, AudioMixer& mixer);

private:
    AudioMixer* Mixer();
};

}  // namespace rw
