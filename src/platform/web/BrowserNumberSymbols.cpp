// The browser build's number symbols, from the browser's Intl.NumberFormat.
#include "platform/services/NumberSymbols.hpp"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(char*, rw_decimal_separator, (const char* language), {
    let separator = ".";
    try {
        // The fraction in 1.5 makes the parts include a decimal entry: German gives "1", "," and
        // "5". A malformed language tag throws, and the catch leaves ".".
        const parts = new Intl.NumberFormat(UTF8ToString(language)).formatToParts(1.5);
        for (const part of parts) {
            if (part.type === "decimal" && part.value) separator = part.value;
        }
    } catch (error) {
    }
    const size = lengthBytesUTF8(separator) + 1;
    const pointer = _malloc(size);
    stringToUTF8(separator, pointer, size);
    return pointer;
});
// clang-format on

namespace rw {

std::string DecimalSeparatorOf(const std::string& language) {
    char* text = rw_decimal_separator(language.c_str());
    std::string separator = text ? text : ".";
    // The script allocated the text with _malloc, so it is freed here, after the copy above;
    // freeing null does nothing.
    std::free(text);
    return separator.empty() ? "." : separator;
}

}  // namespace rw
