// AudioMixdown: the game's own final mix, so the master never clips. It keeps the synthesized
// clips, plays the world's audio requests as voices (a source's own clip, looping or not, and
// layered one-shots), sums them with each voice's level (source volume × mute × mixer group)
// and its stereo place, and runs the sum through a peak limiter whose ceiling no output sample
// passes. The sound backend hands it the requests and levels once per frame on the main thread
// and pulls samples from the device's thread; the two meet under one lock. Headless tests read
// its output samples directly.
#pragma once

#include "platform/audio/AudioSystem.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace rw {

class AudioMixer;

class AudioMixdown {
public:
    /// No output sample goes beyond this (just under full scale, so converters never wrap).
    static constexpr float kCeiling = 0.98f;
    /// Most voices at once; a new one-shot takes the place of the oldest one-shot.
    static constexpr std::size_t kMaxVoices = 48;
    /// How far to each side a source at the edge of the view is placed (1 would be one ear only).
    static constexpr float kPanWidth = 0.7f;

    /// Where the listener stands: the camera's centre and half width, in world units.
    struct View {
        float centreX = 0;
        float halfWidth = 0;  // 0: no camera, everything in the middle
    };

    explicit AudioMixdown(int sampleRate);

    int SampleRate() const { return _rate; }

    /// Mono samples in [-1, 1] at the mix's rate, under the clip's name.
    void AddClip(const std::string& name, std::vector<float> samples);
    bool HasClip(const std::string& name) const;

    /// Plays one request as AudioOutput drains them, oldest first.
    void Apply(const AudioRequest& request);
    /// Takes each voice's level and place from its source as it is now: the source's volume and
    /// mute for its own clip, the mixer's group gain, and the pan of the source's x in `view`
    /// (music stays in the middle). Voices of sources that are gone keep their last values.
    void Refresh(const AudioSystem& system, const AudioMixer* mixer, const View& view);
    /// Ends every voice (the scene is being replaced).
    void StopAll();

    /// Fills `frames` interleaved stereo frames (left, right) with the next samples.
    void Mix(float* stereo, std::size_t frames);

    /// The place of a point at `x` in `view`: −kPanWidth (left edge and beyond) to +kPanWidth.
    static float PanOf(float x, const View& view);

    std::size_t VoiceCount() const;
    /// The limiter's gain now (1: not limiting).
    float LimiterGain() const;

private:
    using Samples = std::shared_ptr<const std::vector<float>>;
    struct Voice {
        std::uint64_t source = 0;
        bool own = false;
        bool loop = false;
        AudioGroup group = AudioGroup::Vfx;
        Samples samples;
        std::size_t position = 0;
        float requestVolume = 1;
        // Level and place set by Refresh, and the side gains of the last buffer, from which the
        // next one glides so a change does not click.
        float gain = 0;
        float pan = 0;
        float mixLeft = 0;
        float mixRight = 0;
        bool fresh = true;
    };

    void Halt(std::uint64_t source, bool ownOnly);

    int _rate;
    float _release;  // per-sample step of the limiter's way back to 1
    int _holdSamples;
    int _hold = 0;  // samples left before the limiter may let go
    std::unordered_map<std::string, Samples> _clips;
    std::vector<Voice> _voices;
    float _limiter = 1;
    mutable std::mutex _lock;
};

}  // namespace rw
