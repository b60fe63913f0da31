#include "meta/SettingsFile.hpp"

#include "platform/core/Log.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace rw {
namespace {

constexpr std::string_view kLanguage = "language";

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path) : _path(std::move(path)) {
    std::error_code error;
    if (!std::filesystem::exists(_path, error)) return;
    std::ifstream in(_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        log::Warnf("{}: cannot be read; using the default settings", _path.string());
        _unreadable = true;
        return;
    }
    try {
        nlohmann::json parsed = nlohmann::json::parse(text.str());
        if (!parsed.is_object()) {
            log::Warnf("{}: expected a JSON object, found {}; using the default settings", _path.string(),
                       parsed.type_name());
            _unreadable = true;
            return;
        }
        _values = std::move(parsed);
    } catch (const nlohmann::json::parse_error& failure) {
        log::Warnf("{}: {}; using the default settings", _path.string(), failure.what());
        _unreadable = true;
        return;
    }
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
    _values[std::string(kLanguage)] = std::string(code);
    return Write();
}

bool SettingsFile::Write() {
    std::error_code error;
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
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << _values.dump(2) << '\n';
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
