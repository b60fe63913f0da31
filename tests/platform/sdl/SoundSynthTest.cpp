/*
 * Parses sound definitions from text and renders them to sample vectors, checking length, range,
 * repeatability and pitch. Each test passes settings to ParseSoundDefinition together with a name
 * that error messages quote, and most hand the result to Synthesize at a fixed rate. The last one
 * reads the sound files in the source tree's data folder instead of inline text.
 */
#include "platform/sdl/SoundDefinition.hpp"
#include "platform/sdl/SoundSynth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rw::sdl {
namespace {

// One second of sound is 8000 samples, which the length checks rely on.
constexpr int kRate = 8000;

TEST(SoundSynth, ReadsNotesByName) {
    // The number is 12 * (octave + 1) plus the semitone above C: C#5 is 12 * 6 + 1 = 73 and Bb3 is
    // 12 * 4 + 10 = 58.
    EXPECT_EQ(ParseNoteName("A4"), 69);
    EXPECT_EQ(ParseNoteName("C#5"), 73);
    EXPECT_EQ(ParseNoteName("Bb3"), 58);
    EXPECT_EQ(ParseNoteName("C0"), 12);
    EXPECT_FALSE(ParseNoteName("H2"));
    EXPECT_FALSE(ParseNoteName("A"));
    // A9 would be 129, above the highest MIDI note, 127.
    EXPECT_FALSE(ParseNoteName("A9"));
}

TEST(SoundSynth, MalformedSettingsNameFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wave square\nwav sine\n", "Bad.sound:2: unknown setting 'wav'"},
        {"# note\nwave organ\n", "Bad.sound:2: wave is square, saw, sine, triangle or noise"},
        {"wave sine\nvolume 2\n", "Bad.sound:2: volume needs a number from 0 to 1"},
        {"wave sine\nfrequency\n", "Bad.sound:2: frequency needs exactly one value"},
        {"notes A4 Q4\n", "Bad.sound:1: 'Q4' is not a note"},
        {"loop maybe\n", "Bad.sound:1: loop is yes or no"},
        {"# only a comment\n", "Bad.sound:1: no voice"},
    };
    for (const Case& c : cases) {
        try {
            ParseSoundDefinition(c.text, "Bad.sound");
            // Reached when the parser accepts bad text. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SoundFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(SoundSynth, OneShotLastsItsEnvelopeAndStaysInRange) {
    const SoundDefinition sound = ParseSoundDefinition(
        "wave square\nfrequency 440\nattack 0.01\nsustain 0.1\npunch 1\ndecay 0.09\nvolume 1\n", "x");
    const std::vector<float> samples = Synthesize(sound, kRate);
    // Attack, sustain and decay add up to 0.01 + 0.1 + 0.09 = 0.2 s, or 1600 samples; punch adds
    // no time.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::ceil(0.2 * kRate)));
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_GE(*low, -1.0f);
    EXPECT_LE(*high, 1.0f);
    EXPECT_GT(*high, 0.5f);  // audible
    EXPECT_NEAR(samples.back(), 0.0f, 0.05f);  // the decay ends in silence: no click
}

TEST(SoundSynth, SameSettingsGiveTheSameSamples) {
    const SoundDefinition noise = ParseSoundDefinition("wave noise\nseed 9\nsustain 0.05\n", "x");
    EXPECT_EQ(Synthesize(noise, kRate), Synthesize(noise, kRate));
    const SoundDefinition other = ParseSoundDefinition("wave noise\nseed 10\nsustain 0.05\n", "x");
    EXPECT_NE(Synthesize(noise, kRate), Synthesize(other, kRate));
}

TEST(SoundSynth, PitchSlidesChangeTheFrequency) {
    // Zero crossings count the periods: a slide up an octave per second makes more of them.
    auto crossings = [](const std::vector<float>& s) {
        int n = 0;
        // A zero sample counts as positive, so a wave touching zero is not counted twice. A sine
        // crosses twice per period, hence 400 for 200 Hz.
        for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    const auto steady = Synthesize(ParseSoundDefinition("wave sine\nfrequency 200\nsustain 1\ndecay 0\n", "x"), kRate);
    const auto rising =
        Synthesize(ParseSoundDefinition("wave sine\nfrequency 200\nslide 12\nsustain 1\ndecay 0\n", "x"), kRate);
    EXPECT_NEAR(crossings(steady), 400, 4);
    // Rising evenly in pitch from 200 to 400 Hz averages about 289 Hz, or some 577 crossings, so
    // 540 leaves a margin.
    EXPECT_GT(crossings(rising), 540);  // the mean of 200..400 Hz over one second
}

TEST(SoundSynth, LoopIsExactlyItsStepsLong) {
    const SoundDefinition loop =
        ParseSoundDefinition("loop yes\ntempo 120\nsteps_per_beat 2\nwave sine\ndecay 0.5\nnotes A4 - C5 -\n", "x");
    // At tempo 120 a beat lasts 0.5 s and holds two steps; a dash takes up a step just as a note
    // does.
    EXPECT_FLOAT_EQ(SoundSeconds(loop), 1.0f);  // 4 steps of 0.25 s
    EXPECT_EQ(Synthesize(loop, kRate).size(), static_cast<std::size_t>(kRate));
    // The last note's tail, longer than its step, is folded onto the start.
    const std::vector<float> samples = Synthesize(loop, kRate);
    EXPECT_GT(std::abs(samples[10]), 0.0f);
}

TEST(SoundSynth, EveryShippedSoundReads) {
    const std::filesystem::path folder = std::filesystem::path(RUNEWAKE_SOURCE_DIR) / "data" / "sounds";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".sound") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const SoundDefinition sound = ParseSoundDefinition(text.str(), entry.path().string());
        EXPECT_GT(SoundSeconds(sound), 0.0f) << entry.path();
        ++count;
    }
    // Without this an empty folder would pass.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace rw::sdl
