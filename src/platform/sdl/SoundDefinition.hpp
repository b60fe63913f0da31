// SoundDefinition: a sound effect or a music loop as a small set of synthesizer settings, read
// from a text file in data/sounds/ (NAME.sound, one `setting value` per line, `#` comments).
// A sound is one or more voices; a voice with `notes` plays its envelope once per note step at
// the sound's tempo, so the same format gives one-shot effects and procedural music loops.
// Read at start by the sound library; a bad line stops the start with its file and line.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rw::sdl {

enum class Waveform { Square, Saw, Sine, Triangle, Noise };

struct SoundVoice {
    Waveform wave = Waveform::Square;
    float frequency = 440;   // Hz at the start (of each note, for note voices: the note's pitch)
    float slide = 0;         // pitch change in semitones per second
    float vibratoDepth = 0;  // semitones
    float vibratoRate = 0;   // Hz
    float duty = 0.5f;       // square wave's high fraction
    float dutySlide = 0;     // change of duty per second
    float attack = 0.005f;   // seconds
    float sustain = 0.1f;    // seconds
    float punch = 0;         // extra loudness at the start of the sustain, fading over it (0..1)
    float decay = 0.1f;      // seconds
    float volume = 0.5f;     // 0..1
    float lowpass = 0;       // cut-off in Hz; 0 leaves the sound as it is
    float highpass = 0;      // cut-off in Hz; 0 leaves the sound as it is
    float arpSemitones = 0;  // jump in pitch after `arpTime`
    float arpTime = 0;       // seconds; 0 means no jump
    float delay = 0;         // seconds of silence before the voice starts (one-shot voices)
    std::vector<std::optional<int>> notes;  // MIDI note numbers per step; empty = rest
    std::uint32_t noiseSeed = 1;
};

struct SoundDefinition {
    std::string name;
    float tempo = 120;  // beats per minute, for note voices
    int stepsPerBeat = 2;
    bool loop = false;  // plays as a looping track (music) rather than a one-shot
    std::vector<SoundVoice> voices;

    /// Seconds of one note step.
    float StepSeconds() const { return 60.0f / tempo / static_cast<float>(stepsPerBeat); }
};

/// A setting that cannot be read: `what()` is "FILE:LINE: problem".
class SoundFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses the text of one sound file; `fileName` names it in errors.
SoundDefinition ParseSoundDefinition(std::string_view text, const std::string& fileName);

/// "A4" → 69, "C#5" → 73, "Bb3" → 58; empty for anything else.
/// The longest clip (music loops included), and the most sound a clip's notes may play in all
/// (each note plays its whole envelope); beyond either a file is refused, naming its last line.
inline constexpr float kMaxSoundSeconds = 600;
inline constexpr float kMaxRenderedSeconds = 1800;

std::optional<int> ParseNoteName(std::string_view text);

}  // namespace rw::sdl
