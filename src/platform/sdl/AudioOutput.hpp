// AudioOutput: the sound device, opened with SDL's own audio and fed by the game's own mixdown.
// Each frame it drains the world's audio requests into the mixdown and refreshes every voice's
// level and place (source volume × mute × mixer group, pan by the source's x in the main
// camera's view); the device's thread pulls the limited stereo mix through its callback,
// converted to the device's sample format. Without a device (headless, or none can be opened) nothing plays
// and the game runs silent. Private to the SDL backend.
#pragma once

#include "platform/audio/AudioMixdown.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/sdl/SoundLibrary.hpp"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace rw {
class World;
}

namespace rw::sdl {

class AudioOutput {
public:
    /// Opens the default device; Available() tells whether it worked, Problem() why not.
    explicit AudioOutput(bool open);
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    bool Available() const { return _open; }
    const std::string& Problem() const { return _problem; }
    int SampleRate() const { return _rate; }

    /// Synthesizes the library's sounds for the device.
    void Load(const SoundLibrary& sounds);
    /// Plays this frame's requests and refreshes the levels and places.
    void Update(World& world);
    /// Silences everything (the scene is being replaced).
    void StopAll();

private:
    static void Fill(void* self, Uint8* stream, int bytes);
    void Fill(Uint8* stream, int bytes);

    SDL_AudioDeviceID _device = 0;
    bool _open = false;
    std::string _problem;
    int _rate = 0;
    Uint16 _format = 0;
    int _channels = 0;
    std::unique_ptr<AudioMixdown> _mixdown;
    std::vector<AudioRequest> _requests;
    std::vector<float> _buffer;  // the device thread's stereo scratch
};

}  // namespace rw::sdl
