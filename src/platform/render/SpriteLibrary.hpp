// SpriteLibrary: every sprite of the game by name, and the pixel images they are cut from.
// Content fills it at start (LoadDirectory on data/sprites/) and makes it reachable with
// world.Provide; renderers take sprites from it; the SDL backend uploads Images() as textures.
//
// A sprite with several frames is also reachable frame by frame as "name/0", "name/1", ... for
// code that wants an array of single pictures. A missing name gives null and is logged once
// with --verbose.
#pragma once

#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteSource.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class SpriteLibrary {
public:
    /// Adds a parsed source (replacing a sprite of the same name) and returns its sprite.
    SpritePtr Add(SpriteSource source);
    /// Parses and adds one file. Throws SpriteSource::Error naming the file when it cannot be
    /// read or is malformed.
    SpritePtr LoadFile(const std::filesystem::path& path);
    /// Loads every *.sprite file of a folder, in name order; returns how many. A missing folder
    /// is an error; so is any malformed file.
    int LoadDirectory(const std::filesystem::path& folder);

    /// The sprite, or null (logged once) when there is none of that name.
    SpritePtr Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    /// The frames of a sprite as single-frame sprites, in order; empty when missing.
    std::vector<SpritePtr> Frames(std::string_view name) const;

    /// The images by key, for the backend.
    const std::map<std::string, SpriteImage, std::less<>>& Images() const { return _images; }
    /// Bumped whenever an image is added or replaced, so the backend knows to upload again.
    std::uint64_t Version() const { return _version; }

private:
    std::map<std::string, SpriteImage, std::less<>> _images;
    std::map<std::string, SpritePtr, std::less<>> _sprites;
    std::uint64_t _version = 0;
};

}  // namespace rw
