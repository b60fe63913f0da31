/*
 * Checks that an audio output opens and closes SDL's audio subsystem itself, and that failing to
 * open is a reported state and not an error. Each test first names a driver through the
 * environment, which has to happen before the output is built, because SDL reads it when audio
 * starts.
 */
#include "platform/sdl/AudioOutput.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace rw::sdl {
namespace {

/// Names SDL's audio driver for one test, as SDL_AUDIODRIVER does for the program.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
    // A copy's destructor would unset the variable while the first object still needs it.
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;
};

TEST(AudioOutput, OpensADeviceOfItsOwnAndLeavesSdlAudioAsItFoundIt) {
    const AudioDriver driver("dummy");
    {
        // Lives in an inner block so that its destructor has run before the last check.
        const AudioOutput output(true);
        ASSERT_TRUE(output.Available()) << output.Problem();
        EXPECT_EQ(output.SampleRate(), 44100);
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        // The device's thread pulls the (silent) mix meanwhile.
        SDL_Delay(50);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(AudioOutput, WithoutADeviceTheGameRunsSilentAndSaysWhy) {
    struct Case {
        const char* driver;
        bool open;
        const char* problem;  // a part of Problem()
    };
    // Two ways to have no sound: the caller doesn't ask for a device although the driver works, or
    // asks for one that doesn't exist.
    for (const Case& c : {Case{"dummy", false, "headless"}, Case{"no-such-driver", true, "no-such-driver"}}) {
        SCOPED_TRACE(c.driver);
        const AudioDriver driver(c.driver);
        const AudioOutput output(c.open);
        EXPECT_FALSE(output.Available());
        EXPECT_NE(output.Problem().find(c.problem), std::string::npos) << output.Problem();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
}

}  // namespace
}  // namespace rw::sdl
