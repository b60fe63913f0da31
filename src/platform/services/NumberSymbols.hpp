// NumberSymbols: how a language writes numbers, from the platform's own locale data (ICU on the
// desktop, the browser's Intl in the browser build).
#pragma once

#include <string>

namespace rw {

/// The decimal separator of `language` ("." for "en", "," for "de"); "." when it is unknown.
std::string DecimalSeparatorOf(const std::string& language);

}  // namespace rw
