// The final mix: voices summed with their level and place, under a limiter no sample passes.
#include "platform/audio/AudioMixdown.hpp"

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/World.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rw {
namespace {

constexpr int kRate = 8000;
constexpr std::size_t kBlock = 256;

std::vector<float> Sine(float hertz, float seconds, float amplitude = 1) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(2 * 3.14159265f * hertz * static_cast<float>(i) / kRate);
    return samples;
}

AudioRequest OneShot(std::uint64_t source, const AudioClipPtr& clip, float volume = 1) {
    return {AudioRequest::Kind::OneShot, source, clip, AudioGroup::Vfx, volume, false};
}

/// Mixes `seconds` in blocks, as the device pulls them.
std::vector<float> Pull(AudioMixdown& mix, float seconds) {
    std::vector<float> out;
    std::vector<float> block(2 * kBlock);
    for (std::size_t done = 0; done < static_cast<std::size_t>(seconds * kRate); done += kBlock) {
        mix.Mix(block.data(), kBlock);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

TEST(AudioMixdownTest, EffectsSummedAtFullScaleAreTurnedDownNeverClipped) {
    AudioMixdown mix(kRate);
    mix.AddClip("Tone", Sine(220, 1));
    const auto clip = std::make_shared<AudioClip>(AudioClip{"Tone", 1});
    for (std::uint64_t source = 1; source <= 12; ++source) mix.Apply(OneShot(source, clip));
    ASSERT_EQ(mix.VoiceCount(), 12u);

    const std::vector<float> out = Pull(mix, 0.5f);
    float peak = 0;
    int flatTops = 0;  // three samples in a row at the ceiling: the mark of a clipped wave
    const std::size_t attack = 2 * kRate / 100;  // the first 10 ms, while the limiter takes hold
    for (std::size_t i = 0; i < out.size(); ++i) {
        peak = std::max(peak, std::abs(out[i]));
        if (i >= attack && std::abs(out[i]) >= AudioMixdown::kCeiling - 1e-6f &&
            std::abs(out[i - 2]) >= AudioMixdown::kCeiling - 1e-6f &&
            std::abs(out[i - 4]) >= AudioMixdown::kCeiling - 1e-6f)
            ++flatTops;
    }
    EXPECT_LE(peak, AudioMixdown::kCeiling);
    EXPECT_GT(peak, 0.9f);  // turned down to the ceiling, not to a whisper
    EXPECT_EQ(flatTops, 0);
    EXPECT_LT(mix.LimiterGain(), 0.1f);

    // Once they have ended the limiter lets go again, and a quiet sound passes untouched.
    Pull(mix, 1);
    EXPECT_EQ(mix.VoiceCount(), 0u);
    mix.Apply(OneShot(20, clip, 0.25f));
    const std::vector<float> quiet = Pull(mix, 0.25f);
    const std::vector<float> tone = Sine(220, 0.25f);
    for (std::size_t i = 0; i < tone.size(); i += 97) {
        EXPECT_NEAR(quiet[2 * i], 0.25f * tone[i], 1e-4f) << i;
        EXPECT_NEAR(quiet[2 * i + 1], 0.25f * tone[i], 1e-4f) << i;
    }
}

TEST(AudioMixdownTest, SourcesArePannedByTheirPlaceInTheViewAndMusicStaysInTheMiddle) {
    World world;
    AudioSystem& system = AudioSystem::Install(world);
    const auto clip = std::make_shared<AudioClip>(AudioClip{"Tone", 1});
    AudioMixdown mix(kRate);
    mix.AddClip("Tone", Sine(220, 1, 0.2f));

    auto source = [&](const char* name, float x, AudioGroup group) -> AudioSource& {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition({x, 0, 0});
        return object.AddComponent<AudioSource>([&](AudioSource& a) {
            a.clip = clip;
            a.group = group;
        });
    };
    const AudioMixdown::View view{10, 5};  // the camera looks at x = 10, 5 units to each side
    struct Case {
        float x;
        AudioGroup group;
        float rightOverLeft;  // energy on the right against the left
    } cases[] = {
        {10, AudioGroup::Vfx, 1},
        {-40, AudioGroup::Vfx, std::pow(std::tan((1 - AudioMixdown::kPanWidth) * 0.78539816f), 2.0f)},
        {12.5f, AudioGroup::Vfx,
         std::pow(std::tan((1 + 0.5f * AudioMixdown::kPanWidth) * 0.78539816f), 2.0f)},
        {-40, AudioGroup::Music, 1},
    };
    for (const Case& c : cases) {
        AudioSource& s = source("Source", c.x, c.group);
        mix.Apply({AudioRequest::Kind::OneShot, s.Id(), clip, c.group, 1, false});
        mix.Refresh(system, AudioMixer::Of(world), view);
        const std::vector<float> out = Pull(mix, 0.25f);
        double left = 0, right = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) {
            left += out[i] * out[i];
            right += out[i + 1] * out[i + 1];
        }
        EXPECT_NEAR(right / left, c.rightOverLeft, 0.02 * c.rightOverLeft) << c.x;
        mix.StopAll();
    }
    EXPECT_EQ(AudioMixdown::PanOf(3, {}), 0);  // no camera: the middle
}

}  // namespace
}  // namespace rw
