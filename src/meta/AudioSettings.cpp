/*
 * Keeps two mute toggles, two mixer levels and two stored values in step, the store holding the
 * reverse of the toggle: 1 for sounding, 0 for muted. OnCreate goes from the store through the
 * toggles to the mixer, while VFX and Music carry a toggle's change to the mixer and the store.
 */
#include "meta/AudioSettings.hpp"

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/World.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/Toggle.hpp"
#include "records/StoreKeys.hpp"

namespace rw {
namespace {

constexpr std::string_view kVfxParameter = "VFX";
constexpr std::string_view kMusicParameter = "Music";

}  // namespace

// Looks the mixer up on first use and keeps it; a null result is looked up again at the next call.
AudioMixer* AudioSettings::Mixer() {
    if (!audioMixer) audioMixer = AudioMixer::Of(GetWorld());
    return audioMixer;
}

void AudioSettings::OnCreate() {
    const ProgressStore* store = GetWorld().Service<ProgressStore>();
    // Turning a toggle on may notify VFX or Music, which store the same values again.
    if (Toggle* t = vfx.Get()) t->SetIsOn(store && store->Get(StoreKeys::kVfx, 1) == 0);
    // With no store or no stored value the toggle ends up off.
    if (Toggle* t = music.Get()) t->SetIsOn(store && store->Get(StoreKeys::kMusic, 1) == 0);
    if (AudioMixer* mixer = Mixer()) {
        const Toggle* v = vfx.Get();
        const Toggle* m = music.Get();
        // A missing toggle counts as off, which gives kFull.
        mixer->SetFloat(kVfxParameter, v && v->IsOn() ? kMuted : kFull);
        mixer->SetFloat(kMusicParameter, m && m->IsOn() ? kMuted : kFull);
    }
}

void AudioSettings::ApplyStored(const ProgressStore& store, AudioMixer& mixer) {
    mixer.SetFloat(kVfxParameter, store.Get(StoreKeys::kVfx, 1) == 0 ? kMuted : kFull);
    mixer.SetFloat(kMusicParameter, store.Get(StoreKeys::kMusic, 1) == 0 ? kMuted : kFull);
}

// A `state` of true writes -80 and stores 0. A missing mixer or store skips only its own half.
void AudioSettings::VFX(bool state) {
    if (AudioMixer* mixer = Mixer()) mixer->SetFloat(kVfxParameter, state ? kMuted : kFull);
    if (ProgressStore* store = GetWorld().Service<ProgressStore>())
        store->Set(StoreKeys::kVfx, state ? 0 : 1);
}

void AudioSettings::Music(bool state) {
    if (AudioMixer* mixer = Mixer()) mixer->SetFloat(kMusicParameter, state ? kMuted : kFull);
    if (ProgressStore* store = GetWorld().Service<ProgressStore>())
        store->Set(StoreKeys::kMusic, state ? 0 : 1);
}

}  // namespace rw
