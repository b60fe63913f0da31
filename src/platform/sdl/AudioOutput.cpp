#include "platform/sdl/AudioOutput.hpp"

#include "platform/core/World.hpp"
#include "platform/sdl/QuietStandardError.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace rw::sdl {
AudioOutput::AudioOutput(bool open) : _voices(kChannels) {
    if (!open) {
        _problem = "headless";
        return;
    }
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _problem = SDL_GetError();
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        _problem = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_QuerySpec(&_rate, &_format, &_channels);
    Mix_AllocateChannels(kChannels);
    _open = true;
}

AudioOutput::~AudioOutput() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioOutput::FreeChannel() {
    for (int channel = 0; channel < kChannels; ++channel) {
        if (!Mix_Playing(channel)) return channel;
    }
    // Every channel busy: the oldest one-shot gives way (channel order is start order often
    // enough; a lost tail of an effect is less noticeable than a missing new one).
    for (int channel = 0; channel < kChannels; ++channel) {
        if (!_voices[static_cast<std::size_t>(channel)].own) return channel;
    }
    return -1;
}

void AudioOutput::Halt(std::uint64_t source, bool ownOnly) {
    for (int channel = 0; channel < kChannels; ++channel) {
        Voice& voice = _voices[static_cast<std::size_t>(channel)];
        if (voice.source == source && (voice.own || !ownOnly) && Mix_Playing(channel))
            Mix_HaltChannel(channel);
        if (voice.source == source && (voice.own || !ownOnly)) voice = {};
    }
}

void AudioOutput::Start(const AudioRequest& request, const SoundLibrary& sounds) {
    if (!request.clip) return;
    Mix_Chunk* chunk = sounds.Chunk(request.clip->name);
    if (!chunk) return;
    const bool own = request.kind == AudioRequest::Kind::Start;
    if (own) Halt(request.source, true);
    const int channel = FreeChannel();
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _voices[static_cast<std::size_t>(channel)] = {request.source, own, request.group, request.volume};
    Mix_Volume(channel, 0);  // the volume pass below sets the real level before the device mixes
    Mix_PlayChannel(channel, chunk, own && request.loop ? -1 : 0);
}

void AudioOutput::Update(World& world, const SoundLibrary& sounds) {
    AudioSystem* system = AudioSystem::Of(world);
    if (!system) return;
    system->Drain(_requests);
    if (!_open) return;
    for (const AudioRequest& request : _requests) {
        switch (request.kind) {
            case AudioRequest::Kind::Start:
            case AudioRequest::Kind::OneShot:
                Start(request, sounds);
                break;
            case AudioRequest::Kind::Stop:
                Halt(request.source, true);
                break;
            case AudioRequest::Kind::StopAll:
                Halt(request.source, false);
                break;
        }
    }
    const AudioMixer* mixer = AudioMixer::Of(world);
    for (int channel = 0; channel < kChannels; ++channel) {
        Voice& voice = _voices[static_cast<std::size_t>(channel)];
        if (voice.source == 0) continue;
        if (!Mix_Playing(channel)) {
            voice = {};
            continue;
        }
        const AudioSource* source = system->FindSource(voice.source);
        const bool muted = source && source->mute;
        const float level = source && voice.own ? source->volume : voice.volume;
        const float gain = mixer ? mixer->Gain(voice.group) : 1.0f;
        const float linear = muted ? 0.0f : std::clamp(level * gain, 0.0f, 1.0f);
        Mix_Volume(channel, static_cast<int>(std::lround(linear * MIX_MAX_VOLUME)));
    }
}

void AudioOutput::StopAll() {
    if (_open) Mix_HaltChannel(-1);
    std::fill(_voices.begin(), _voices.end(), Voice{});
}

}  // namespace rw::sdl
