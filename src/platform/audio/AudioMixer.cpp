/*
 * Keeps three decibel levels and turns them into the linear factor that AudioMixdown applies to
 * its voices. Levels are clamped on the way in, so Gain reads stored values that are already in
 * range.
 */
#include "platform/audio/AudioMixer.hpp"

#include "platform/core/World.hpp"

#include <algorithm>
#include <cmath>

namespace rw {

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    // Infinities are refused along with NaN, before the clamp could turn them into a limit.
    if (!std::isfinite(decibels)) return false;
    const float level = std::clamp(decibels, kSilentDecibels, kMaxDecibels);
    if (parameter == "Master") {
        _master = level;
    } else if (parameter == "VFX") {
        _vfx = level;
    } else if (parameter == "Music") {
        _music = level;
    } else {
        return false;
    }
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    if (parameter == "Master") return _master;
    if (parameter == "VFX") return _vfx;
    if (parameter == "Music") return _music;
    return std::nullopt;
}

float AudioMixer::Decibels(AudioGroup group) const {
    return group == AudioGroup::Music ? _music : _vfx;
}

float AudioMixer::Gain(AudioGroup group) const {
    // Master at −20 dB and the group at +20 dB give 0.1 × 10 = 1; either one at −80 dB makes the
    // product 0.
    return DecibelsToGain(_master) * DecibelsToGain(Decibels(group));
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels)) return 0;  // also for NaN
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

AudioMixer* AudioMixer::Of(const World& world) {
    return world.Service<AudioMixer>();
}

}  // namespace rw
