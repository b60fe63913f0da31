// SettingsFile: the data dir's settings.json — what the installation remembers that is not
// progress (the progress store holds only the game's integer keys). Today that is the chosen
// language. The program reads it at start and provides it to the world; the settings panel's
// language switch writes the new choice through it.
//
// A file that cannot be read or parsed gives a warning naming it and what is wrong, and the
// defaults are used; the next write first moves that file aside (settings.json.bad) rather than
// losing it. Writes go through a temporary file and a rename, so a crash never leaves half a file.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

class SettingsFile {
public:
    static constexpr std::string_view kFileName = "settings.json";
    /// A settings file is a few dozen bytes; a larger one is not ours.
    static constexpr std::uintmax_t kMaxBytes = 64 * 1024;

    /// Reads `path` if it exists. A file that is not `writable` (another copy of the game owns
    /// the data dir) is only read: later choices hold for this session alone.
    explicit SettingsFile(std::filesystem::path path, bool writable = true);

    /// The remembered language code, if any.
    std::optional<std::string> Language() const;
    /// Remembers `code`; false (with a warning) when the file cannot be written.
    bool SetLanguage(std::string_view code);

    const std::filesystem::path& Path() const { return _path; }

private:
    bool Write();

    std::filesystem::path _path;
    nlohmann::json _values = nlohmann::json::object();
    bool _unreadable = false;
    bool _writable = true;  // the file on disk is not ours to overwrite as it stands
};

}  // namespace rw
