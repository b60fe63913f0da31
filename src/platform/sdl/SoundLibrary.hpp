// SoundLibrary: every sound of data/sounds/ — read and checked at start, registered in the
// world's resources as AudioClips (name and length, so sources keep time headless), and, when a
// sound device is open, synthesized once into the game's mixdown. Private to the SDL backend.
#pragma once

#include "platform/sdl/SoundDefinition.hpp"

#include <filesystem>
#include <map>
#include <string>

namespace rw {
class AudioMixdown;
class Resources;
}  // namespace rw

namespace rw::sdl {

class SoundLibrary {
public:
    SoundLibrary() = default;
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    /// Reads every NAME.sound of `folder` in name order; throws SoundFileError (file and line)
    /// for a malformed one. A missing folder holds no sounds.
    void LoadDirectory(const std::filesystem::path& folder);
    /// Registers an AudioClip per sound in `resources`.
    void RegisterClips(Resources& resources) const;
    /// Synthesizes every sound at the mixdown's rate into it.
    void Synthesize(AudioMixdown& mixdown) const;

    std::size_t Count() const { return _definitions.size(); }

    /// Seconds a sound lasts when synthesized (a looping one: one pass of its loop).
    static float LengthOf(const SoundDefinition& sound);

private:
    std::map<std::string, SoundDefinition> _definitions;
};

}  // namespace rw::sdl
