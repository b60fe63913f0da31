// Audio sources keep their state headless, make requests for the backend, and the mixer maps
// decibels to gains.
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/World.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rw {
namespace {

// One frame is about 0.017 s, so the 0.02 s tolerance on playback time below allows for roughly
// one frame of rounding.
constexpr float kFrame = 1.0f / 60;

TEST(AudioMixerTest, DecibelsMapToLinearGains) {
    // Expected gains follow 10^(dB/20): -20 gives 0.1 and 6.0206 gives 2. At -80 and below the
    // result is silence, and NaN also maps to 0 so it cannot spread into the mix.
    struct Case {
        float decibels;
        float gain;
    } cases[] = {{-80, 0},     {-200, 0},         {0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f},
                 {6.0206f, 2}, {std::nanf(""), 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, 1e-4) << c.decibels;

    AudioMixer mixer;
    EXPECT_EQ(mixer.Gain(AudioGroup::Vfx), 1);
    EXPECT_TRUE(mixer.SetFloat("VFX", -80));
    EXPECT_EQ(mixer.Gain(AudioGroup::Vfx), 0);
    EXPECT_EQ(mixer.Gain(AudioGroup::Music), 1);
    EXPECT_EQ(mixer.GetFloat("VFX"), -80);
    // Master multiplies into the other groups: Music is still at 0 dB, gain 1, so -20 on Master
    // alone brings it to 0.1.
    EXPECT_TRUE(mixer.SetFloat("Master", -20));
    EXPECT_NEAR(mixer.Gain(AudioGroup::Music), 0.1f, 1e-6);
    // An unknown name or a NaN is refused, whereas a number below the range is accepted and
    // clamped, so -500 reads back as -80.
    EXPECT_FALSE(mixer.SetFloat("Voices", 0));
    EXPECT_FALSE(mixer.SetFloat("Music", std::nanf("")));
    EXPECT_FALSE(mixer.GetFloat("Voices"));
    EXPECT_TRUE(mixer.SetFloat("Music", -500));
    EXPECT_EQ(mixer.GetFloat("Music"), -80);
}

// Member order matters: the references are initialised from the world, and the chime must exist
// before the source's setup lambda copies it. The world, declared first, is destroyed last.
class AudioSourceTest : public ::testing::Test {
protected:
    World world;
    AudioSystem& audio = AudioSystem::Install(world);
    AudioClipPtr chime = std::make_shared<AudioClip>(AudioClip{"chime", 0.5f});
    GameObject& object = world.CreateObject("pick-up");
    AudioSource& source = object.AddComponent<AudioSource>([&](AudioSource& s) { s.clip = chime; });

    // Reduces the requests to their kinds, in queue order, so a test can compare a whole sequence
    // at once.
    std::vector<AudioRequest::Kind> DrainKinds() {
        std::vector<AudioRequest> requests;
        audio.Drain(requests);
        std::vector<AudioRequest::Kind> kinds;
        for (const auto& r : requests) kinds.push_back(r.kind);
        return kinds;
    }
};

TEST_F(AudioSourceTest, PlayTimesTheClipAndRestarts) {
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    world.RunSeconds(0.4, kFrame);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.4f, 0.02f);
    // Without the restart the 0.5 s clip would have ended at 0.8 s in total. Counted from here, it
    // still plays at 0.4 s and is over at 0.6 s. Neither the restart nor the natural end queues a
    // Stop.
    source.Play();  // restarts
    world.RunSeconds(0.4, kFrame);
    EXPECT_TRUE(source.IsPlaying());
    world.RunSeconds(0.2, kFrame);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlayCount(), 2);
    EXPECT_EQ(DrainKinds(), (std::vector{AudioRequest::Kind::Start, AudioRequest::Kind::Start}));

    // Audio runs in real time: a stopped run does not stop a sound.
    world.SetTimeScale(0);
    source.Play();
    world.RunSeconds(0.6, kFrame);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheOwnClipAlone) {
    const auto thud = std::make_shared<AudioClip>(AudioClip{"thud", 0.2f});
    source.volume = 0.5f;
    for (int i = 0; i < 3; ++i) source.PlayOneShot(thud, 0.5f);
    source.PlayOneShot();  // the own clip
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.OneShotCount(), 4);
    std::vector<AudioRequest> requests;
    audio.Drain(requests);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].clip, thud);
    // The request carries the source's volume times the shot's own: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(requests[0].volume, 0.25f);
    EXPECT_EQ(requests[3].clip, chime);
    EXPECT_EQ(requests[3].source, source.Id());
}

TEST_F(AudioSourceTest, LoopsMutesStopsAndHidingStopEverything) {
    source.loop = true;
    source.mute = true;
    source.Play();
    // Two seconds is four lengths of the clip, so only looping can keep it playing.
    world.RunSeconds(2.0, kFrame);
    EXPECT_TRUE(source.IsPlaying());  // muted sources play on, silently
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.Stop();  // a second stop asks nothing more
    source.Play();
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();  // a hidden object makes no sound
    EXPECT_FALSE(source.IsPlaying());
    // Muting does not hold back the Start, hiding asks for StopAll rather than Stop, and the Play
    // on the hidden object adds nothing.
    EXPECT_EQ(DrainKinds(), (std::vector{AudioRequest::Kind::Start, AudioRequest::Kind::Stop,
                                         AudioRequest::Kind::Start, AudioRequest::Kind::StopAll}));
    // A hidden source also leaves the system's list, though its object still exists.
    EXPECT_EQ(audio.Sources().Count(), 0u);
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlaysAndTheQueueStaysBounded) {
    AudioSource& silent = world.CreateObject("silent").AddComponent<AudioSource>();
    silent.Play();
    silent.PlayOneShot();
    EXPECT_FALSE(silent.IsPlaying());
    EXPECT_TRUE(audio.Pending().empty());

    // The silent source queued nothing, so exactly the 10 requests beyond the limit are counted as
    // dropped.
    for (std::size_t i = 0; i < AudioSystem::kMaxPending + 10; ++i) source.PlayOneShot();
    EXPECT_EQ(audio.Pending().size(), AudioSystem::kMaxPending);
    EXPECT_EQ(audio.Dropped(), 10u);
    EXPECT_EQ(audio.FindSource(source.Id()), &source);

    // A copy is a new, silent source.
    source.Play();
    AudioSource& copy = *world.Instantiate(object).GetComponent<AudioSource>();
    EXPECT_NE(copy.Id(), source.Id());
    EXPECT_FALSE(copy.IsPlaying());
    // Compared by pointer: the copy shares the clip, but needs its own id because requests name
    // their source by it.
    EXPECT_EQ(copy.clip, chime);
}

// Needs an AudioSource on the same object by the time its creation step runs, since the lookup is
// used unchecked.
class PlaysAtCreation : public Behaviour {
public:
    void OnCreate() override { GetComponent<AudioSource>()->Play(); }
};

TEST_F(AudioSourceTest, ASoundStartedByTheObjectsOwnCreationStepPlays) {
    world.RegisterScene("Menu", 0, [&](World& w) {
        GameObject& music = w.CreateObject("music");
        music.AddComponent<PlaysAtCreation>();  // runs before the source's own enabled step
        // Setting the clip after adding the source is early enough, because creation steps wait
        // until the scene builder returns.
        music.AddComponent<AudioSource>().clip = chime;
    });
    world.LoadSceneNow("Menu");  // also stops the fixture's source, which the load discards
    // The discarded source asks for StopAll though it never played, and that must come before the
    // new scene's Start.
    EXPECT_EQ(DrainKinds(), (std::vector{AudioRequest::Kind::StopAll, AudioRequest::Kind::Start}));
}

}  // namespace
}  // namespace rw
