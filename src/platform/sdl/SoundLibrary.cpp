/*
 * Keeps the parsed sounds by name and hands them on in two forms: clips with a name and length,
 * and rendered samples. LoadDirectory has to run first, as the other two walk what it stored. Both
 * take the duration from SoundSeconds, so a clip's length fits its samples.
 */
#include "platform/sdl/SoundLibrary.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixdown.hpp"
#include "platform/core/DataFile.hpp"
#include "platform/core/Resources.hpp"
#include "platform/sdl/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace rw::sdl {
void SoundLibrary::LoadDirectory(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        if (item.path().extension() == ".sound") files.push_back(item.path());
    }
    // Directory order is unspecified; sorting makes the same bad file be reported first on each
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string text;
        try {
            text = ReadDataFile(path);
        } catch (const DataFileError& failure) {
            // Callers then have one exception type for unreadable and malformed files.
            throw SoundFileError(failure.what());
        }
        SoundDefinition sound = ParseSoundDefinition(text, ShownName(path));
        sound.name = path.stem().string();
        _definitions[sound.name] = std::move(sound);
    }
}

float SoundLibrary::LengthOf(const SoundDefinition& sound) {
    return SoundSeconds(sound);
}

void SoundLibrary::RegisterClips(Resources& resources) const {
    for (const auto& [name, definition] : _definitions) {
        resources.Add<AudioClip>(name, std::make_shared<AudioClip>(AudioClip{name, LengthOf(definition)}));
    }
}

void SoundLibrary::Synthesize(AudioMixdown& mixdown) const {
    for (const auto& [name, definition] : _definitions) {
        // Qualified because the member function of the same name hides the free one.
        std::vector<float> mono = rw::sdl::Synthesize(definition, mixdown.SampleRate());
        if (!mono.empty()) mixdown.AddClip(name, std::move(mono));
    }
}

}  // namespace rw::sdl
