// Localization: the texts shown to the player, by translation name, in the current language.
// Loaded at start from data/locale/<code>.json (every such file is a language; en.json must be
// there), switchable at run time. Game panels hold LocalizedText values that re-render from it;
// lists sorted by shown titles compare with its collator.
#pragma once

#include "platform/services/LocaleTable.hpp"
#include "platform/services/TextCollator.hpp"
#include "platform/services/TokenValue.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

class Localization {
public:
    static constexpr std::string_view kFallbackLanguage = "en";

    using Token = std::pair<std::string, TokenValue>;

    /// Loads every <code>.json of `localeDir` and builds each language's collator; starts in
    /// English. Throws std::runtime_error naming the file (and position) of the first bad table,
    /// or when `localeDir` holds no en.json.
    explicit Localization(const std::filesystem::path& localeDir);

    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    /// Switches the language; an unknown code falls back to English with a warning. Returns
    /// whether `code` was known. Texts re-render at their next read.
    bool SetLanguage(std::string_view code);
    const std::string& Language() const { return _current->first; }
    std::vector<std::string> Languages() const;

    /// The raw phrase (placeholders still in it). A name the current language lacks is taken
    /// from English; nothing when neither has it.
    std::optional<std::string_view> Find(std::string_view name) const;

    /// The phrase with every {token} that has a value replaced; placeholders without a value stay
    /// as written so a missing token is visible. Nothing when there is no translation.
    std::optional<std::string> Translate(std::string_view name, std::span<const Token> tokens = {}) const;

    /// Culture-aware comparison in the current language.
    int Compare(std::string_view a, std::string_view b) const {
        return _current->second.collator.Compare(a, b);
    }
    bool Less(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }

    /// A float in the general form (at most seven significant digits, 1.5 -> "1.5", 20.0000038 ->
    /// "20") with the current language's decimal separator.
    std::string FormatFloat(float value) const;

    /// Changes whenever a language switch may change rendered texts.
    std::uint64_t Version() const { return _version; }

    /// The language code of a POSIX locale name such as LANG ("de_DE.UTF-8" -> "de"); "en" for
    /// an empty, "C" or "POSIX" name.
    static std::string LanguageOfLocale(std::string_view localeName);

private:
    struct LanguageData {
        LocaleTable table;
        TextCollator collator;
        std::string decimalSeparator;
    };
    using LanguageMap = std::map<std::string, LanguageData, std::less<>>;

    std::string Render(std::string_view phrase, std::span<const Token> tokens) const;

    LanguageMap _languages;
    LanguageMap::const_iterator _current;
    const LanguageData* _fallback = nullptr;
    std::uint64_t _version = 0;
};

}  // namespace rw
