/*
 * Opens the default sound device and converts the mixdown's stereo floats into samples that device
 * takes. Two threads meet here: Load, Update and StopAll run on the caller's, while SDL's audio
 * thread runs Fill, and both reach the same mixdown. The constructor settles rate, format and
 * channels before playback starts, and Fill relies on them staying unchanged. When opening fails
 * the mixdown stays null, and Update does no more than drain the requests.
 */
#include "platform/sdl/AudioOutput.hpp"

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/sdl/QuietStandardError.hpp"
#include "platform/sdl/Subsystems.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rw::sdl {

AudioOutput::AudioOutput(bool open) {
    if (!open) {
        _problem = "headless";
        return;
    }
    const QuietStandardError quiet;
    if (StartSubsystems(SDL_INIT_AUDIO) != 0) {
        _problem = SDL_GetError();
        return;
    }
    // The device may differ in rate and channels; samples stay floats (SDL converts them to
    // what the device plays).
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioOutput::Fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (_device == 0) {
        _problem = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _rate = got.freq;
    _format = got.format;
    _channels = got.channels;
    const bool usable =
        (_format == AUDIO_F32SYS || _format == AUDIO_S16SYS) && (_channels == 1 || _channels == 2);
    if (!usable) {
        _problem = "the device plays neither 16-bit nor float samples in mono or stereo";
        SDL_CloseAudioDevice(_device);
        _device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device's thread calls Fill only once the mixdown exists.
    _mixdown = std::make_unique<AudioMixdown>(_rate);
    _open = true;
    // SDL opens a device paused, so no callback runs before this call.
    SDL_PauseAudioDevice(_device, 0);
}

AudioOutput::~AudioOutput() {
    // The constructor's failure paths have already released what they started, so only a fully
    // opened device is closed here.
    if (!_open) return;
    SDL_CloseAudioDevice(_device);  // returns once the device's thread has stopped
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Load(const SoundLibrary& sounds) {
    if (_mixdown) sounds.Synthesize(*_mixdown);
}

void AudioOutput::Fill(void* self, Uint8* stream, int bytes) {
    static_cast<AudioOutput*>(self)->Fill(stream, bytes);
}

void AudioOutput::Fill(Uint8* stream, int bytes) {
    const std::size_t sampleBytes = _format == AUDIO_F32SYS ? sizeof(float) : sizeof(Sint16);
    // One frame is a sample for each channel: with stereo floats, 8192 bytes hold 1024 frames.
    const std::size_t frames =
        static_cast<std::size_t>(bytes) / (sampleBytes * static_cast<std::size_t>(_channels));
    _buffer.resize(2 * frames);
    _mixdown->Mix(_buffer.data(), frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float left = _buffer[2 * i], right = _buffer[2 * i + 1];
        // Mono takes the average, so two full-scale sides cannot exceed full scale.
        const float out[2] = {_channels == 1 ? 0.5f * (left + right) : left, right};
        for (int c = 0; c < _channels; ++c) {
            const std::size_t at =
                (i * static_cast<std::size_t>(_channels) + static_cast<std::size_t>(c)) * sampleBytes;
            if (_format == AUDIO_F32SYS) {
                std::memcpy(stream + at, &out[c], sizeof(float));
            } else {
                // Expects the mix within -1..1, which maps to -32767..32767; 0.5 becomes 16384.
                const auto value = static_cast<Sint16>(std::lround(out[c] * 32767.0f));
                std::memcpy(stream + at, &value, sizeof(Sint16));
            }
        }
    }
}

void AudioOutput::Update(World& world) {
    AudioSystem* system = AudioSystem::Of(world);
    if (!system) return;
    // Drained even without a device, so requests don't pile up in a silent run.
    system->Drain(_requests);
    if (!_open) return;
    for (const AudioRequest& request : _requests) _mixdown->Apply(request);
    AudioMixdown::View view;
    if (const Camera* camera = Camera::Main(world)) {
        view.centreX = camera->GetTransform().Position().x;
        view.halfWidth = camera->HalfExtents().x;
    }
    // Comes after the requests, so voices they start get their level and pan in the same frame.
    _mixdown->Refresh(*system, AudioMixer::Of(world), view);
}

void AudioOutput::StopAll() {
    if (_mixdown) _mixdown->StopAll();
}

}  // namespace rw::sdl
