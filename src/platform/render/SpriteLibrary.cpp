/*
 * Fills two maps, sprites and images by name, and answers lookups from them. Loading runs down
 * from folder to file to Add, which stores the strip, a single-frame sprite per frame and the
 * image, then raises the version. Get, Has and Frames only read; sprites are handed out as shared
 * pointers, so one that a renderer holds outlives its replacement here.
 */
#include "platform/render/SpriteLibrary.hpp"

#include "platform/core/DataFile.hpp"
#include "platform/core/Log.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace rw {

SpritePtr SpriteLibrary::Add(SpriteSource source) {
    auto sprite = std::make_shared<const Sprite>(std::move(source.sprite));
    // Each copy keeps the strip's image key and only narrows the frame list, so no pixels are
    // duplicated. A one-frame sprite gets its "/0" entry too.
    for (int i = 0; i < sprite->FrameCount(); ++i) {
        Sprite single = *sprite;
        single.name = fmt::format("{}/{}", sprite->name, i);
        single.frames = {sprite->frames[static_cast<std::size_t>(i)]};
        single.framesPerSecond = 0;
        std::string key = single.name;  // the assignment's right side is evaluated first
        _sprites[std::move(key)] = std::make_shared<const Sprite>(std::move(single));
    }
    _sprites[sprite->name] = sprite;
    _images[source.image.name] = std::move(source.image);
    ++_version;
    return sprite;
}

SpritePtr SpriteLibrary::LoadFile(const std::filesystem::path& path) {
    std::string text;
    try {
        text = ReadDataFile(path);
    } catch (const DataFileError& error) {
        // Turned into the parser's error type, so callers handle unreadable and malformed files
        // alike.
        throw SpriteSource::Error(error.what());
    }
    return Add(SpriteSource::Parse(text, ShownName(path)));
}

int SpriteLibrary::LoadDirectory(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw SpriteSource::Error(fmt::format("{}: no such folder of sprites", ShownName(folder)));
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".sprite") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes it predictable which file wins when two define
    // the same sprite name: the later one.
    std::sort(files.begin(), files.end());
    // A malformed file throws out of the loop, and the files before it stay in the library.
    for (const auto& file : files) LoadFile(file);
    log::Infof("loaded {} sprites from {}", files.size(), folder.string());
    return static_cast<int>(files.size());
}

SpritePtr SpriteLibrary::Get(std::string_view name) const {
    const auto it = _sprites.find(name);
    if (it != _sprites.end()) return it->second;
    log::InfoOnce(fmt::format("sprite:{}", name), fmt::format("no sprite named \"{}\"", name));
    return nullptr;
}

bool SpriteLibrary::Has(std::string_view name) const {
    return _sprites.find(name) != _sprites.end();
}

std::vector<SpritePtr> SpriteLibrary::Frames(std::string_view name) const {
    std::vector<SpritePtr> frames;
    const SpritePtr sprite = Get(name);
    if (!sprite) return frames;
    for (int i = 0; i < sprite->FrameCount(); ++i) {
        const auto it = _sprites.find(fmt::format("{}/{}", name, i));
        if (it != _sprites.end()) frames.push_back(it->second);
    }
    return frames;
}

}  // namespace rw
