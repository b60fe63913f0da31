#include "platform/sdl/AudioOutput.hpp"

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/sdl/QuietStandardError.hpp"

#include <SDL_mixer.h>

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _problem = SDL_GetError();
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        _problem = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_QuerySpec(&_rate, &_format, &_channels);
    const bool usable =
        (_format == AUDIO_F32SYS || _format == AUDIO_S16SYS) && (_channels == 1 || _channels == 2);
    if (!usable) {
        _problem = "the device plays neither 16-bit nor float samples in mono or stereo";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _mixdown = std::make_unique<AudioMixdown>(_rate);
    // Every sound goes through the mixdown; SDL_mixer's own channels stay unused.
    Mix_AllocateChannels(0);
    Mix_HookMusic(&AudioOutput::Fill, this);
    _open = true;
}

AudioOutput::~AudioOutput() {
    if (!_open) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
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
    const std::size_t frames =
        static_cast<std::size_t>(bytes) / (sampleBytes * static_cast<std::size_t>(_channels));
    _buffer.resize(2 * frames);
    _mixdown->Mix(_buffer.data(), frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float left = _buffer[2 * i], right = _buffer[2 * i + 1];
        const float out[2] = {_channels == 1 ? 0.5f * (left + right) : left, right};
        for (int c = 0; c < _channels; ++c) {
            const std::size_t at =
                (i * static_cast<std::size_t>(_channels) + static_cast<std::size_t>(c)) * sampleBytes;
            if (_format == AUDIO_F32SYS) {
                std::memcpy(stream + at, &out[c], sizeof(float));
            } else {
                const auto value = static_cast<Sint16>(std::lround(out[c] * 32767.0f));
                std::memcpy(stream + at, &value, sizeof(Sint16));
            }
        }
    }
}

void AudioOutput::Update(World& world) {
    AudioSystem* system = AudioSystem::Of(world);
    if (!system) return;
    system->Drain(_requests);
    if (!_open) return;
    for (const AudioRequest& request : _requests) _mixdown->Apply(request);
    AudioMixdown::View view;
    if (const Camera* camera = Camera::Main(world)) {
        view.centreX = camera->GetTransform().Position().x;
        view.halfWidth = camera->HalfExtents().x;
    }
    _mixdown->Refresh(*system, AudioMixer::Of(world), view);
}

void AudioOutput::StopAll() {
    if (_mixdown) _mixdown->StopAll();
}

}  // namespace rw::sdl
