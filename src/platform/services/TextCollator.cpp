#include "platform/services/TextCollator.hpp"

#include <fmt/format.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <stdexcept>
#include <string>

namespace rw {

struct TextCollator::Rules {
    std::unique_ptr<icu::Collator> collator;
};

TextCollator::TextCollator(std::string_view language) : _rules(std::make_unique<Rules>()) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(std::string(language).c_str());
    _rules->collator.reset(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !_rules->collator) {
        throw std::runtime_error(
            fmt::format("cannot build the text collator for \"{}\": {}", language, u_errorName(status)));
    }
    // Tertiary: letters and accents decide first, case only between otherwise equal texts.
    _rules->collator->setStrength(icu::Collator::TERTIARY);
}

TextCollator::~TextCollator() = default;
TextCollator::TextCollator(TextCollator&&) noexcept = default;
TextCollator& TextCollator::operator=(TextCollator&&) noexcept = default;

int TextCollator::Compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        _rules->collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                      icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    // ICU fails here only on memory exhaustion; byte order is still a consistent total order.
    if (U_FAILURE(status)) return a.compare(b);
    return result;
}

}  // namespace rw
