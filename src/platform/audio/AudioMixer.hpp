// AudioMixer: the game's volume levels, in decibels, exposed by name — "VFX" (sound effects),
// "Music", and "Master" over both. The audio settings write −80 (silent) or 0 (full); the
// backend multiplies every voice by Gain() of its group. Levels stay until changed.
#pragma once

#include "platform/audio/AudioClip.hpp"

#include <optional>
#include <string_view>

namespace rw {

class World;

class AudioMixer {
public:
    static constexpr float kSilentDecibels = -80;
    static constexpr float kMaxDecibels = 20;

    /// Sets an exposed parameter, clamped to [−80, +20] dB; false (nothing changes) for an
    /// unknown name or a value that is not a number.
    bool SetFloat(std::string_view parameter, float decibels);
    std::optional<float> GetFloat(std::string_view parameter) const;

    float Decibels(AudioGroup group) const;
    /// Linear gain of a group, master included: 0 at −80 dB, 1 at 0 dB.
    float Gain(AudioGroup group) const;

    /// 10^(dB/20), with −80 dB and below exactly silent.
    static float DecibelsToGain(float decibels);

    /// The world's mixer (provided by AudioSystem::Install), or null.
    static AudioMixer* Of(const World& world);

private:
    float _master = 0;
    float _vfx = 0;
    float _music = 0;
};

}  // namespace rw
