/*
 * Asks ICU for the language's decimal separator as UTF-8, such as a comma for "de", and falls back
 * to a point when ICU fails or gives none.
 */
#include "platform/services/NumberSymbols.hpp"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

namespace rw {

std::string DecimalSeparatorOf(const std::string& language) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale(language.c_str()), status);
    if (U_FAILURE(status)) return ".";
    std::string separator;
    symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(separator);
    return separator.empty() ? "." : separator;
}

}  // namespace rw
