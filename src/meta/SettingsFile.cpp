/*
 * Keeps the settings as one JSON object in memory and rewrites the whole file on each change, so
 * keys this code doesn't know survive. The constructor loads the object and records a failed load
 * in _unreadable; Write consults that flag to move the old file away before putting a new one in
 * its place.
 */
#include "meta/SettingsFile.hpp"

#include "platform/core/JsonNesting.hpp"
#include "platform/core/Log.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace rw {
namespace {

constexpr std::string_view kLanguage = "language";

// Reads the file's JSON object into `values`; what is wrong with it otherwise.
std::string ReadObject(const std::filesystem::path& path, nlohmann::json& values) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) return "cannot be read (" + error.message() + ")";
    if (status.type() != std::filesystem::file_type::regular) return "is not a file";
    // Checked before anything is read, which bounds the memory used: 65536 bytes pass, 65537 are
    // refused.
    const auto size = std::filesystem::file_size(path, error);
    if (error) return "cannot be read (" + error.message() + ")";
    if (size > SettingsFile::kMaxBytes)
        return "is " + std::to_string(size) + " bytes, more than settings ever need";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return "cannot be read";
    const std::string content = text.str();
    if (const auto at = JsonTooDeepAt(content)) {
        return "nests deeper than " + std::to_string(kMaxJsonNesting) + " levels at byte " +
               std::to_string(*at);
    }
    try {
        // Parsed into a local first, so `values` stays untouched unless the text holds an object.
        nlohmann::json parsed = nlohmann::json::parse(content);
        if (!parsed.is_object()) return std::string("expected a JSON object, found ") + parsed.type_name();
        values = std::move(parsed);
    } catch (const nlohmann::json::exception& failure) {
        // Every kind: a syntax error, and also a number too large for a double (out_of_range).
        return failure.what();
    }
    return {};
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path, bool writable)
    : _path(std::move(path)), _writable(writable) {
    std::error_code error;
    // Looks at a link itself, not its target: a link to a missing file goes on to ReadObject and
    // is reported rather than taken for a first start.
    if (std::filesystem::symlink_status(_path, error).type() == std::filesystem::file_type::not_found) return;
    if (const std::string problem = ReadObject(_path, _values); !problem.empty()) {
        log::Warnf("{}: {}; using the default settings", _path.string(), problem);
        _values = nlohmann::json::object();
        _unreadable = true;
        return;
    }
    // Only this key is dropped. The rest of the object stays, and as _unreadable remains false the
    // next write replaces the file without moving it aside.
    if (_values.contains(kLanguage) && !_values[std::string(kLanguage)].is_string()) {
        log::Warnf("{}: \"language\" must be a text such as \"de\"; using the default language",
                   _path.string());
        _values.erase(std::string(kLanguage));
    }
}

std::optional<std::string> SettingsFile::Language() const {
    const auto it = _values.find(kLanguage);
    if (it == _values.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool SettingsFile::SetLanguage(std::string_view code) {
    // Changed in memory before writing, so Language() returns the new code even when Write fails.
    _values[std::string(kLanguage)] = std::string(code);
    return Write();
}

bool SettingsFile::Write() {
    if (!_writable) return true;
    std::error_code error;
    // A failed move returns with the flag still set, so the next change tries again and the old
    // file is never overwritten.
    if (_unreadable) {
        std::filesystem::path aside = _path;
        aside += ".bad";
        std::filesystem::rename(_path, aside, error);
        if (error) {
            log::Warnf("{}: cannot move the unreadable file aside to {}: {}; the setting is not remembered",
                       _path.string(), aside.string(), error.message());
            return false;
        }
        log::Warnf("{}: the unreadable file was moved aside to {}", _path.string(), aside.string());
        _unreadable = false;
    }
    std::filesystem::path temporary = _path;
    // Appended to the full name, which keeps the temporary file in the same directory, so the
    // rename needn't cross file systems.
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename, since Windows refuses to rename a
        // file that is open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << _values.dump(2) << '\n';
        // Pushes buffered bytes out now, so that a full disk shows in the check below.
        out.flush();
        if (!out) {
            log::Warnf("{}: cannot be written; the setting is not remembered", temporary.string());
            return false;
        }
    }
    std::filesystem::rename(temporary, _path, error);
    if (error) {
        log::Warnf("{}: cannot be written ({}); the setting is not remembered", _path.string(),
                   error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace rw
