/*
 * Turns the text of one sound file into a SoundDefinition, or throws a SoundFileError at the first
 * line it cannot accept. Each line is trimmed, cut into words and handled by its first word:
 * settings of the whole sound go straight into the result, while settings of a voice go into the
 * voice being filled, most of them through one table of fields and ranges. After the last line,
 * the clip's length and the amount of sound to render are checked with the synthesizer's own
 * duration functions, so the limits hold for what will really be rendered.
 */
#include "platform/sdl/SoundDefinition.hpp"

#include "platform/sdl/SoundSynth.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace rw::sdl {
namespace {

// Strips '\r' as well, so lines ending in "\r\n" read like those ending in "\n". The result is a
// view into `text` and must not outlive it.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Runs of spaces and tabs count as one separator, because the rest is trimmed before each cut:
// "wave   saw" gives "wave" and "saw". The words are views into `text`.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    while (true) {
        text = Trim(text);
        if (text.empty()) return words;
        const auto end = text.find_first_of(" \t");
        words.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return words;
        text = text.substr(end);
    }
}

// strtof needs a terminated string, hence the copy. The whole word must be used up, so "12x" is
// refused, and so are "nan", "inf" and numbers too large for a float, which come back as infinity.
std::optional<float> Number(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

struct Range {
    float min, max;
};

// Every number setting of a voice with the range that keeps the synthesizer sane.
const std::map<std::string_view, std::pair<float SoundVoice::*, Range>>& VoiceNumbers() {
    // Both bounds are allowed values. The parser writes through the member pointer, so a new
    // number setting of a voice needs only its field and an entry here.
    static const std::map<std::string_view, std::pair<float SoundVoice::*, Range>> numbers = {
        {"frequency", {&SoundVoice::frequency, {1, 20000}}},
        {"slide", {&SoundVoice::slide, {-200, 200}}},
        {"vibrato_depth", {&SoundVoice::vibratoDepth, {0, 24}}},
        {"vibrato_rate", {&SoundVoice::vibratoRate, {0, 100}}},
        {"duty", {&SoundVoice::duty, {0, 1}}},
        {"duty_slide", {&SoundVoice::dutySlide, {-10, 10}}},
        {"attack", {&SoundVoice::attack, {0, 10}}},
        {"sustain", {&SoundVoice::sustain, {0, 30}}},
        {"punch", {&SoundVoice::punch, {0, 1}}},
        {"decay", {&SoundVoice::decay, {0, 10}}},
        {"volume", {&SoundVoice::volume, {0, 1}}},
        {"lowpass", {&SoundVoice::lowpass, {0, 22000}}},
        {"highpass", {&SoundVoice::highpass, {0, 22000}}},
        {"arp_semitones", {&SoundVoice::arpSemitones, {-48, 48}}},
        {"arp_time", {&SoundVoice::arpTime, {0, 10}}},
        {"delay", {&SoundVoice::delay, {0, 10}}},
    };
    return numbers;
}

std::optional<Waveform> ParseWave(std::string_view text) {
    if (text == "square") return Waveform::Square;
    if (text == "saw") return Waveform::Saw;
    if (text == "sine") return Waveform::Sine;
    if (text == "triangle") return Waveform::Triangle;
    if (text == "noise") return Waveform::Noise;
    return std::nullopt;
}

}  // namespace

// Gives (octave + 1) * 12 + semitone, with the semitone counted from C because octaves begin
// there: "Bb3" is 4 * 12 + 11 - 1 = 58. A flat may cross into the octave below: "Cb4" is 60 - 1 =
// 59. The size check makes reading text[1] valid.
std::optional<int> ParseNoteName(std::string_view text) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return std::nullopt;
    int semitone = kSemitone[text[0] - 'A'];
    std::size_t at = 1;
    if (text[at] == '#') {
        ++semitone;
        ++at;
    } else if (text[at] == 'b') {
        --semitone;
        ++at;
    }
    int octave = 0;
    // Without digits from_chars reports an error, and the end check refuses anything after them. A
    // minus sign does parse, which is why the octave is also tested against 0.
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), octave);
    if (error != std::errc() || end != text.data() + text.size() || octave < 0 || octave > 8)
        return std::nullopt;
    return (octave + 1) * 12 + semitone;
}

SoundDefinition ParseSoundDefinition(std::string_view text, const std::string& fileName) {
    SoundDefinition sound;
    SoundVoice* voice = nullptr;  // the voice being filled; made by the first voice setting
    int line = 0;
    // Never returns. The code below relies on this when it dereferences an optional right after
    // the check that calls `fail`.
    auto fail = [&](const std::string& problem) {
        throw SoundFileError(fileName + ":" + std::to_string(line) + ": " + problem);
    };
    // Lets a file with a single voice leave out the `voice` line. `voice` points into a vector
    // that may move its elements as it grows, so it must be set anew at each emplace_back, as here
    // and under `voice`.
    auto currentVoice = [&]() -> SoundVoice& {
        if (!voice) voice = &sound.voices.emplace_back();
        return *voice;
    };

    while (!text.empty()) {
        // Counted before blank lines are skipped, so the number in an error matches the file.
        ++line;
        const auto newline = text.find('\n');
        const std::string_view raw = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        const std::string_view content = Trim(raw.substr(0, raw.find('#')));
        if (content.empty()) continue;
        const std::vector<std::string_view> words = Words(content);
        const std::string_view key = words[0];
        const std::string setting(key);

        if (key == "voice") {
            if (words.size() > 2) fail("voice takes at most a label");
            // A label is accepted but not stored. The new voice starts from the defaults and takes
            // nothing from the one before.
            voice = &sound.voices.emplace_back();
            continue;
        }
        if (key == "notes") {
            if (words.size() < 2) fail("notes needs at least one note (A4, C#5, - for a rest)");
            SoundVoice& target = currentVoice();
            // Notes are appended, so a long tune can be spread over several `notes` lines of the
            // same voice.
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (words[i] == "-") {
                    target.notes.emplace_back();
                } else if (const auto note = ParseNoteName(words[i])) {
                    target.notes.emplace_back(*note);
                } else {
                    fail("'" + std::string(words[i]) + "' is not a note (A4, C#5, Bb3 or - for a rest)");
                }
            }
            continue;
        }
        // `voice` and `notes` have been dealt with above; from here each setting has one value,
        // and this check makes words[1] valid. A setting given twice keeps its last value.
        if (words.size() != 2) fail(setting + " needs exactly one value");
        const std::string_view value = words[1];

        if (key == "loop") {
            if (value != "yes" && value != "no") fail("loop is yes or no, not '" + std::string(value) + "'");
            sound.loop = value == "yes";
        } else if (key == "tempo" || key == "steps_per_beat") {
            const auto number = Number(value);
            if (key == "tempo") {
                if (!number || *number < 10 || *number > 600)
                    fail("tempo needs beats per minute from 10 to 600");
                sound.tempo = *number;
            } else {
                // Read as a float like the tempo, so the floor comparison is what refuses 2.5;
                // "2.0" passes and becomes 2.
                if (!number || *number < 1 || *number > 16 || *number != std::floor(*number)) {
                    fail("steps_per_beat needs a whole number from 1 to 16");
                }
                sound.stepsPerBeat = static_cast<int>(*number);
            }
        } else if (key == "wave") {
            const auto wave = ParseWave(value);
            if (!wave) fail("wave is square, saw, sine, triangle or noise, not '" + std::string(value) + "'");
            currentVoice().wave = *wave;
        } else if (key == "seed") {
            std::uint32_t seed = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // Signs, fractions and values beyond 32 bits fail here too. Zero is refused because
            // the noise generator would replace it with 1.
            if (error != std::errc() || end != value.data() + value.size() || seed == 0) {
                fail("seed needs a whole number above 0");
            }
            currentVoice().noiseSeed = seed;
        } else if (const auto it = VoiceNumbers().find(key); it != VoiceNumbers().end()) {
            const auto number = Number(value);
            const auto [field, range] = it->second;
            // The test for an empty optional must come first, since the comparisons dereference
            // it.
            if (!number || *number < range.min || *number > range.max) {
                char bounds[64];
                std::snprintf(bounds, sizeof bounds, "%g to %g", range.min, range.max);
                fail(setting + " needs a number from " + bounds + ", not '" + std::string(value) + "'");
            }
            currentVoice().*field = *number;
        } else {
            fail("unknown setting '" + setting + "'");
        }
    }
    // `loop`, `tempo` and `steps_per_beat` create no voice, so a file with only those ends here.
    if (sound.voices.empty()) {
        // An empty text never enters the loop and leaves `line` at 0; errors count from 1.
        line = std::max(line, 1);
        fail("no voice: a sound needs at least one setting such as 'wave square'");
    }
    // Synthesis costs time and memory in proportion to the sound: an hour-long song written in
    // three kilobytes must not stall the start for half a minute.
    const float seconds = SoundSeconds(sound);
    // Adds up envelopes even where they overlap, since each is rendered separately. Rests count as
    // notes: 4 steps with the default envelope of 0.205 s make 0.82 s.
    float rendered = 0;
    for (const SoundVoice& voice : sound.voices) {
        const std::size_t notes = voice.notes.empty() ? 1 : voice.notes.size();
        rendered += static_cast<float>(notes) * EnvelopeSeconds(voice);
    }
    // Written as "not within the limit" so that a NaN would be refused as well.
    if (!(seconds <= kMaxSoundSeconds) || !(rendered <= kMaxRenderedSeconds)) {
        line = std::max(line, 1);
        char problem[160];
        if (!(seconds <= kMaxSoundSeconds)) {
            std::snprintf(problem, sizeof problem,
                          "the clip is %.0f s long; a clip is at most %.0f s (10 minutes)",
                          static_cast<double>(seconds), static_cast<double>(kMaxSoundSeconds));
        } else {
            std::snprintf(problem, sizeof problem,
                          "its notes play %.0f s of sound in all; a clip's notes play at most %.0f s",
                          static_cast<double>(rendered), static_cast<double>(kMaxRenderedSeconds));
        }
        fail(problem);
    }
    return sound;
}

}  // namespace rw::sdl
