// LocaleTable: one language's phrases, read from data/locale/<code>.json (a flat JSON object of
// translation name -> phrase). Loaded once at start by Localization.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rw {

class LocaleTable {
public:
    /// A phrase is a line or two of the interface; a language's file a few kilobytes.
    static constexpr std::size_t kMaxPhraseBytes = 4096;
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
    /// Reads and checks `file`. Throws std::runtime_error naming the file and the line:column of
    /// the fault when the file cannot be read, is not valid JSON, is not an object, or holds a
    /// phrase that is not a string.
    static LocaleTable Load(const std::filesystem::path& file);

    /// The phrase for `name`, placeholders still in it; nothing when the table has no such name.
    std::optional<std::string_view> Find(std::string_view name) const;

    std::vector<std::string> Names() const;
    std::size_t Size() const { return _phrases.size(); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> _phrases;
};

}  // namespace rw
