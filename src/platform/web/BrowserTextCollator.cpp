// The browser build's TextCollator: the browser's Intl.Collator, which knows every language's
// order as ICU does on the desktop (ICU itself is not compiled to wasm).
#include "platform/services/TextCollator.hpp"

#include <emscripten.h>
#include <fmt/format.h>

#include <stdexcept>
#include <string>

// Collators live in a table on the JS side, one per language made; the C++ side keeps the index.
// clang-format off
EM_JS(int, rw_collator_make, (const char* language), {
    try {
        const collator = new Intl.Collator(UTF8ToString(language), {sensitivity : "variant", usage : "sort"});
        Module.rwCollators = Module.rwCollators || [];
        Module.rwCollators.push(collator);
        return Module.rwCollators.length - 1;
    } catch (error) {
        return -1;
    }
});

EM_JS(int, rw_collator_compare, (int id, const char* a, int aLength, const char* b, int bLength),
      { return Module.rwCollators[id].compare(UTF8ToString(a, aLength), UTF8ToString(b, bLength)); });
// clang-format on

namespace rw {

struct TextCollator::Rules {
    int id = -1;
};

TextCollator::TextCollator(std::string_view language) : _rules(std::make_unique<Rules>()) {
    _rules->id = rw_collator_make(std::string(language).c_str());
    if (_rules->id < 0) {
        throw std::runtime_error(
            fmt::format("cannot build the text collator for \"{}\": the browser refused it", language));
    }
}

TextCollator::~TextCollator() = default;
TextCollator::TextCollator(TextCollator&&) noexcept = default;
TextCollator& TextCollator::operator=(TextCollator&&) noexcept = default;

int TextCollator::Compare(std::string_view a, std::string_view b) const {
    // Intl.Collator puts case last as the desktop's tertiary strength does; texts that compare
    // equal but differ are ordered by their bytes, so the order stays total.
    const int result = rw_collator_compare(_rules->id, a.data(), static_cast<int>(a.size()), b.data(),
                                           static_cast<int>(b.size()));
    if (result != 0) return result;
    return a.compare(b);
}

}  // namespace rw
