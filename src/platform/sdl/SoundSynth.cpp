/*
 * Renders each voice of a definition into one shared mono buffer. SoundSeconds fixes the buffer's
 * size, then Render adds a voice once, or once per note that is not a rest, and the finished sum
 * is clamped. Oscillator, filter and noise state is local to one Render call, so notes do not
 * affect each other and may overlap freely.
 */
#include "platform/sdl/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rw::sdl {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr int kNoiseSamplesPerPeriod = 32;

// A xorshift generator: a state of 0 would stay 0 for good, so the constructor swaps it for 1.
// Dividing by 2^31 and subtracting 1 maps the 32-bit state to -1..1.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : _state(seed ? seed : 1) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t _state;
};

float Envelope(const SoundVoice& v, float t) {
    if (t < v.attack) return v.attack > 0 ? t / v.attack : 1.0f;
    t -= v.attack;
    if (t < v.sustain) return 1.0f + v.punch * (1.0f - t / v.sustain);
    t -= v.sustain;
    if (t < v.decay) return 1.0f - t / v.decay;
    return 0.0f;
}

// Adds one sounding of `voice` at `baseFrequency` into `out` from sample `start` on; samples
// past the end wrap to the start when `wrap` is set (loops), else are dropped.
void Render(const SoundVoice& voice, float baseFrequency, std::uint32_t seed, std::size_t start,
            int sampleRate, bool wrap, std::vector<float>& out) {
    const float rate = static_cast<float>(sampleRate);
    const auto length = static_cast<std::size_t>(std::ceil(EnvelopeSeconds(voice) * rate));
    NoiseSource noise(seed);
    float noiseValue = noise.Next();
    float phase = 0;
    float low = 0, lowForHigh = 0;
    const float lowAlpha = voice.lowpass > 0 ? 1.0f - std::exp(-kTwoPi * voice.lowpass / rate) : 1.0f;
    const float highAlpha = voice.highpass > 0 ? 1.0f - std::exp(-kTwoPi * voice.highpass / rate) : 0.0f;

    for (std::size_t i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / rate;
        float semitones = voice.slide * t;
        if (voice.arpTime > 0 && t >= voice.arpTime) semitones += voice.arpSemitones;
        if (voice.vibratoDepth > 0) semitones += voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoRate * t);
        // Twelve semitones double the pitch. The upper bound stays below half the sample rate,
        // which limits aliasing; clamp needs it to be at least 1, so the sample rate must be 3 or
        // more.
        const float frequency = std::clamp(baseFrequency * std::exp2(semitones / 12.0f), 1.0f, rate * 0.45f);

        const float previous = phase;
        // Adding up the phase, rather than computing it from `t`, keeps the wave continuous while
        // the pitch changes. It stays in [0, 1).
        phase += frequency / rate;
        phase -= std::floor(phase);
        float sample = 0;
        switch (voice.wave) {
            case Waveform::Square: {
                const float duty = std::clamp(voice.duty + voice.dutySlide * t, 0.02f, 0.98f);
                sample = phase < duty ? 1.0f : -1.0f;
                break;
            }
            case Waveform::Saw: sample = 2.0f * phase - 1.0f; break;
            case Waveform::Sine: sample = std::sin(kTwoPi * phase); break;
            case Waveform::Triangle: sample = 4.0f * std::abs(phase - 0.5f) - 1.0f; break;
            case Waveform::Noise: {
                // A fresh random level each 1/32 of a period: the pitch colours the noise.
                const auto step = [](float p) { return static_cast<int>(p * kNoiseSamplesPerPeriod); };
                if (step(phase) != step(previous)) noiseValue = noise.Next();
                sample = noiseValue;
                break;
            }
        }
        // With no low-pass the factor is 1 and `low` simply follows the sample. The high-pass
        // below subtracts a low-passed copy, leaving the upper part.
        low += lowAlpha * (sample - low);
        sample = low;
        if (voice.highpass > 0) {
            lowForHigh += highAlpha * (sample - lowForHigh);
            sample -= lowForHigh;
        }
        sample *= Envelope(voice, t) * voice.volume;

        std::size_t at = start + i;
        if (at >= out.size()) {
            if (!wrap || out.empty()) break;
            // The remainder also covers a tail longer than the whole loop, which wraps several
            // times.
            at %= out.size();
        }
        out[at] += sample;
    }
}

float NoteFrequency(int midiNote) { return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f); }

}  // namespace

float EnvelopeSeconds(const SoundVoice& voice) { return voice.attack + voice.sustain + voice.decay; }

// At tempo 120 with 2 steps per beat a step is 0.25 s, so a loop of 16 steps lasts 4 s, whatever
// its envelopes. Unlooped, 4 notes with the default envelope last 3 * 0.25 + 0.205 = 0.955 s. In a
// loop the voice with the most steps sets the length; shorter ones are not repeated.
float SoundSeconds(const SoundDefinition& sound) {
    const float step = sound.StepSeconds();
    float seconds = 0;
    std::size_t steps = 0;
    for (const SoundVoice& voice : sound.voices) {
        steps = std::max(steps, voice.notes.size());
        if (voice.notes.empty()) {
            seconds = std::max(seconds, voice.delay + EnvelopeSeconds(voice));
        } else if (!sound.loop) {
            seconds = std::max(seconds, static_cast<float>(voice.notes.size() - 1) * step + EnvelopeSeconds(voice));
        }
    }
    if (sound.loop && steps > 0) seconds = static_cast<float>(steps) * step;
    return seconds;
}

std::vector<float> Synthesize(const SoundDefinition& sound, int sampleRate) {
    const float rate = static_cast<float>(sampleRate);
    const float step = sound.StepSeconds();
    const float seconds = SoundSeconds(sound);
    std::vector<float> samples(static_cast<std::size_t>(std::ceil(seconds * rate)), 0.0f);
    for (const SoundVoice& voice : sound.voices) {
        if (voice.notes.empty()) {
            Render(voice, voice.frequency, voice.noiseSeed, static_cast<std::size_t>(voice.delay * rate),
                   sampleRate, sound.loop, samples);
            continue;
        }
        for (std::size_t i = 0; i < voice.notes.size(); ++i) {
            if (!voice.notes[i]) continue;
            // Computed from the step's index, so rounding errors do not build up over a long tune.
            const auto start = static_cast<std::size_t>(std::lround(static_cast<double>(i) * step * rate));
            // The shifted seed gives each step its own noise, yet the same on each run.
            Render(voice, NoteFrequency(*voice.notes[i]), voice.noiseSeed + static_cast<std::uint32_t>(i), start,
                   sampleRate, sound.loop, samples);
        }
    }
    // Overlapping voices and punch can push the sum beyond 1.
    for (float& sample : samples) sample = std::clamp(sample, -1.0f, 1.0f);
    return samples;
}

}  // namespace rw::sdl
