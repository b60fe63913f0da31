#include "platform/sdl/SoundLibrary.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Resources.hpp"
#include "platform/sdl/SoundSynth.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace rw::sdl {
SoundLibrary::~SoundLibrary() {
    for (auto& [name, entry] : _definitions) {
        if (entry.chunk) Mix_FreeChunk(entry.chunk);
    }
}

void SoundLibrary::LoadDirectory(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.is_regular_file() && item.path().extension() == ".sound") files.push_back(item.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream file(path, std::ios::binary);
        if (!file) throw SoundFileError(path.string() + ": cannot be read");
        std::stringstream text;
        text << file.rdbuf();
        SoundDefinition sound = ParseSoundDefinition(text.str(), path.string());
        sound.name = path.stem().string();
        _definitions[sound.name].definition = std::move(sound);
    }
}

float SoundLibrary::LengthOf(const SoundDefinition& sound) {
    return SoundSeconds(sound);
}

void SoundLibrary::RegisterClips(Resources& resources) const {
    for (const auto& [name, entry] : _definitions) {
        resources.Add<AudioClip>(name, std::make_shared<AudioClip>(AudioClip{name, LengthOf(entry.definition)}));
    }
}

void SoundLibrary::Synthesize(int sampleRate, Uint16 format, int channels) {
    for (auto& [name, entry] : _definitions) {
        const std::vector<float> mono = rw::sdl::Synthesize(entry.definition, sampleRate);
        if (mono.empty()) continue;
        // Synthesized as 32-bit float mono, then converted by SDL to whatever the device plays.
        SDL_AudioCVT convert;
        if (SDL_BuildAudioCVT(&convert, AUDIO_F32SYS, 1, sampleRate, format, static_cast<Uint8>(channels),
                              sampleRate) < 0) {
            continue;
        }
        const int bytes = static_cast<int>(mono.size() * sizeof(float));
        convert.len = bytes;
        convert.buf = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(bytes) * std::max(convert.len_mult, 1)));
        if (!convert.buf) continue;
        SDL_memcpy(convert.buf, mono.data(), static_cast<std::size_t>(bytes));
        if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
            SDL_free(convert.buf);
            continue;
        }
        const int length = convert.needed ? convert.len_cvt : bytes;
        // The mixer frees a chunk made with Mix_QuickLoad_RAW only if told it owns the buffer.
        entry.chunk = Mix_QuickLoad_RAW(convert.buf, static_cast<Uint32>(length));
        if (entry.chunk) {
            entry.chunk->allocated = 1;
        } else {
            SDL_free(convert.buf);
        }
    }
}

Mix_Chunk* SoundLibrary::Chunk(const std::string& name) const {
    const auto it = _definitions.find(name);
    return it == _definitions.end() ? nullptr : it->second.chunk;
}

}  // namespace rw::sdl
