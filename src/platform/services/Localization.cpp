/*
 * Loads one phrase table per language into an ordered map, then answers lookups through two
 * references into it: the current language's entry and the English one. Translate finds the raw
 * phrase through Find and passes it to Render, which fills in the tokens. A language switch only
 * moves the current entry and raises the version, by which holders of rendered text notice that
 * theirs is stale.
 */
#include "platform/services/Localization.hpp"

#include "platform/core/Log.hpp"
#include "platform/services/NumberSymbols.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace rw {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes of non-ASCII text may be.
std::string Lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsTokenName(std::string_view name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

Localization::Localization(const std::filesystem::path& localeDir) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(localeDir, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) {
        throw std::runtime_error(fmt::format("{}: cannot read the locale folder: {}",
                                             localeDir.filename().string(), ec.message()));
    }
    for (const auto& file : files) {
        std::string code = Lowercase(file.stem().string());
        // Built before `code` is moved into the map, since the collator and the separator both
        // read it. If two file names differ only in case, emplace keeps the one loaded first.
        LanguageData data{LocaleTable::Load(file), TextCollator(code), DecimalSeparatorOf(code)};
        _languages.emplace(std::move(code), std::move(data));
    }
    const auto english = _languages.find(kFallbackLanguage);
    if (english == _languages.end()) {
        throw std::runtime_error(
            fmt::format("{}/{}.json: missing; it is the language every other one falls back to",
                        localeDir.filename().string(), kFallbackLanguage));
    }
    // Map nodes stay put and the map is not changed after this constructor, so the pointer and the
    // iterator hold for the object's life.
    _fallback = &english->second;
    _current = english;
}

// The code is matched whole apart from case, so "DE" finds "de" but "de_DE" does not;
// LanguageOfLocale does that cutting.
bool Localization::SetLanguage(std::string_view code) {
    auto chosen = _languages.find(Lowercase(code));
    const bool known = chosen != _languages.end();
    if (!known) {
        log::Warnf("unknown language \"{}\" (known: {}); using English", code, fmt::join(Languages(), ", "));
        chosen = _languages.find(kFallbackLanguage);
    }
    // The version moves only when the entry does: an unknown code given while English is current
    // returns false and makes no text render again.
    if (chosen != _current) {
        _current = chosen;
        ++_version;
    }
    return known;
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> codes;
    for (const auto& entry : _languages) codes.push_back(entry.first);
    return codes;
}

std::optional<std::string_view> Localization::Find(std::string_view name) const {
    if (auto phrase = _current->second.table.Find(name)) return phrase;
    auto phrase = _fallback->table.Find(name);
    // Logged once per language and name, as a lookup may be repeated every frame.
    if (phrase && log::Verbose()) {
        log::InfoOnce(fmt::format("locale:{}:{}", Language(), name),
                      fmt::format("no {} translation of \"{}\"; showing the English one", Language(), name));
    }
    return phrase;
}

std::optional<std::string> Localization::Translate(std::string_view name,
                                                   std::span<const Token> tokens) const {
    const auto phrase = Find(name);
    if (!phrase) return std::nullopt;
    return Render(*phrase, tokens);
}

// Makes one pass from left to right. Values go straight to the output and are not scanned again,
// so braces inside a value stay as they are.
std::string Localization::Render(std::string_view phrase, std::span<const Token> tokens) const {
    std::string text;
    text.reserve(phrase.size());
    std::size_t at = 0;
    while (at < phrase.size()) {
        const std::size_t open = phrase.find('{', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = phrase.find('}', open + 1);
        if (close == std::string_view::npos) break;
        text.append(phrase.substr(at, open - at));
        const std::string_view name = phrase.substr(open + 1, close - open - 1);
        const auto token = IsTokenName(name) ? std::find_if(tokens.begin(), tokens.end(),
                                                            [&](const Token& t) { return t.first == name; })
                                             : tokens.end();
        if (token != tokens.end()) {
            text += token->second.Render(*this);
            at = close + 1;
        } else {
            // Not a token we can fill: keep the brace and look again right after it, so
            // "{{time}" still finds {time}.
            text += '{';
            // With time = 5, "{{time}" first yields the name "{time", which is no token name; one
            // brace is copied, the search resumes at the second, and the result is "{5".
            at = open + 1;
        }
    }
    text.append(phrase.substr(at));
    return text;
}

std::string Localization::FormatFloat(float value) const {
    std::string text = fmt::format("{:.7g}", value);
    const std::string& separator = _current->second.decimalSeparator;
    if (separator != ".") {
        if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator);
    }
    return text;
}

std::string Localization::LanguageOfLocale(std::string_view localeName) {
    // Without any of these marks `end` is npos and substr takes the whole name. "C.UTF-8" is cut
    // to "c" and so gives English.
    const std::size_t end = localeName.find_first_of("_.@");
    const std::string code = Lowercase(localeName.substr(0, end));
    if (code.empty() || code == "c" || code == "posix") return std::string(kFallbackLanguage);
    return code;
}

}  // namespace rw
