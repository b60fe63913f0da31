// AudioOutput: the sound device through SDL2_mixer. Each frame it drains the world's audio
// requests — a source's own clip (restarted, looping for music and flames), one-shots layered on
// free channels — and keeps every playing channel at its source's volume × mute × the mixer
// group's level. Without a device (headless, or none can be opened) nothing plays and the game
// runs silent. Private to the SDL backend.
#pragma once

#include "platform/audio/AudioSystem.hpp"
#include "platform/sdl/SoundLibrary.hpp"

#include <string>
#include <vector>

namespace rw {
class World;
}

namespace rw::sdl {

class AudioOutput {
public:
    static constexpr int kChannels = 32;

    /// Opens the default device; Available() tells whether it worked, Problem() why not.
    explicit AudioOutput(bool open);
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    bool Available() const { return _open; }
    const std::string& Problem() const { return _problem; }
    int SampleRate() const { return _rate; }
    Uint16 Format() const { return _format; }
    int Channels() const { return _channels; }

    /// Plays this frame's requests and refreshes the volumes.
    void Update(World& world, const SoundLibrary& sounds);
    /// Silences everything (the scene is being replaced).
    void StopAll();

private:
    struct Voice {
        std::uint64_t source = 0;  // 0: free
        bool own = false;  // the source's own clip rather than a one-shot
        AudioGroup group = AudioGroup::Vfx;
        float volume = 1;
    };

    void Start(const AudioRequest& request, const SoundLibrary& sounds);
    void Halt(std::uint64_t source, bool ownOnly);
    int FreeChannel();

    bool _open = false;
    std::string _problem;
    int _rate = 0;
    Uint16 _format = 0;
    int _channels = 0;
    std::vector<Voice> _voices;
    std::vector<AudioRequest> _requests;
};

}  // namespace rw::sdl
