// DataFile: the one way the start reads a file of the data folder (sprites, sounds, texts,
// tuning, configuration). Whatever goes wrong — missing, a folder, unreadable, absurdly large —
// becomes a DataFileError whose message begins with the file as the player knows it: relative to
// the data folder (`tuning/map_1.json`), never an absolute path or a bare library message. The
// start catches it, prints the one line and exits 2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace rw {

class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Our largest data file is a few kilobytes; a file beyond this is not one of ours.
inline constexpr std::uintmax_t kMaxDataFileBytes = 4 * 1024 * 1024;

/// `path` as messages show it: its folder's name and its own (`sprites/bolt.sprite`), which is
/// its place inside the data folder.
std::string ShownName(const std::filesystem::path& path);

/// The whole content of `path`; throws DataFileError ("tuning/menu.json: is a folder, not a file").
std::string ReadDataFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxDataFileBytes);

}  // namespace rw
