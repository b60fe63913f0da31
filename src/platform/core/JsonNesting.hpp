// JsonNesting: how deeply a JSON text nests, found without parsing it. Our files nest a handful
// of levels; a text nested thousands deep is damage or mischief, and recursive code (writing
// it back, walking it) would run out of stack on it, so readers refuse it before parsing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace rw {

/// Our files' deepest nesting is under ten; this leaves room for every hand-made file.
inline constexpr int kMaxJsonNesting = 64;

/// The byte offset of the first bracket that opens level `limit` + 1, or nothing when the
/// text stays within `limit`. Brackets inside strings (and after a backslash) do not count;
/// comments are not special, so a bracket inside one counts, which errs on the safe side.
inline std::optional<std::size_t> JsonTooDeepAt(std::string_view text, int limit = kMaxJsonNesting) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace rw
