#include "platform/services/LocaleTable.hpp"

#include "platform/core/DataFile.hpp"
#include "platform/core/JsonNesting.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rw {
namespace {

struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

// `offset` counts bytes from 0; columns count bytes too, as editors that show byte columns do.
TextPosition PositionOf(std::string_view text, std::size_t offset) {
    TextPosition position;
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
    }
    return position;
}

std::string Where(const std::filesystem::path& file, std::string_view text, std::size_t offset) {
    const TextPosition at = PositionOf(text, offset);
    return fmt::format("{}:{}:{}", ShownName(file), at.line, at.column);
}

// The JSON library keeps no positions for values, so the phrase's name is looked for in the text:
// the first `"name"` followed by a colon. Names written with escapes are not found; the message
// then names the file alone.
std::string WhereIsName(const std::filesystem::path& file, std::string_view text, const std::string& name) {
    const std::string quoted = "\"" + name + "\"";
    for (std::size_t at = text.find(quoted); at != std::string_view::npos; at = text.find(quoted, at + 1)) {
        std::size_t next = at + quoted.size();
        while (next < text.size() &&
               (text[next] == ' ' || text[next] == '\t' || text[next] == '\r' || text[next] == '\n'))
            ++next;
        if (next < text.size() && text[next] == ':') return Where(file, text, at);
    }
    return ShownName(file);
}

}  // namespace

LocaleTable LocaleTable::Load(const std::filesystem::path& file) {
    const std::string text = ReadDataFile(file, kMaxFileBytes);
    if (const auto at = JsonTooDeepAt(text)) {
        throw std::runtime_error(
            fmt::format("{}: nests deeper than {} levels", Where(file, text, *at), kMaxJsonNesting));
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // The library counts the byte it stopped at from 1.
        const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        std::string reason = error.what();
        if (const auto colon = reason.find(": "); colon != std::string::npos) reason.erase(0, colon + 2);
        throw std::runtime_error(fmt::format("{}: not valid JSON: {}", Where(file, text, offset), reason));
    } catch (const nlohmann::json::exception& error) {
        // A number too large for a double; the library names it but keeps no position.
        std::string reason = error.what();
        if (const auto bracket = reason.find("] "); bracket != std::string::npos)
            reason.erase(0, bracket + 2);
        std::size_t at = std::string::npos;
        if (const auto quote = reason.find('\''); quote != std::string::npos) {
            const auto end = reason.find('\'', quote + 1);
            if (end != std::string::npos) at = text.find(reason.substr(quote + 1, end - quote - 1));
        }
        throw std::runtime_error(
            fmt::format("{}: not valid JSON: {}",
                        at == std::string::npos ? ShownName(file) : Where(file, text, at), reason));
    }
    if (!document.is_object()) {
        throw std::runtime_error(
            fmt::format("{}: expected an object of translation names and phrases, found {}", ShownName(file),
                        document.type_name()));
    }
    LocaleTable table;
    for (auto& [name, phrase] : document.items()) {
        if (!phrase.is_string()) {
            throw std::runtime_error(
                fmt::format("{}: the phrase of \"{}\" is {} {}, not a string", WhereIsName(file, text, name),
                            name, phrase.is_array() || phrase.is_object() ? "an" : "a", phrase.type_name()));
        }
        // Every frame lays out the phrases it shows; one the length of a book would make each
        // frame take seconds.
        if (phrase.get_ref<const std::string&>().size() > kMaxPhraseBytes) {
            throw std::runtime_error(fmt::format(
                "{}: the phrase of \"{}\" is {} bytes; a phrase is at most {}", WhereIsName(file, text, name),
                name, phrase.get_ref<const std::string&>().size(), kMaxPhraseBytes));
        }
        table._phrases.emplace(name, phrase.get<std::string>());
    }
    return table;
}

std::optional<std::string_view> LocaleTable::Find(std::string_view name) const {
    const auto it = _phrases.find(name);
    if (it == _phrases.end()) return std::nullopt;
    return std::string_view(it->second);
}

std::vector<std::string> LocaleTable::Names() const {
    std::vector<std::string> names;
    names.reserve(_phrases.size());
    for (const auto& entry : _phrases) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace rw
