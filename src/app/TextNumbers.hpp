// TextNumbers: how the command line, the scripts, the expectations and the state line's paths read
// a number written as text — all of the text or nothing, so that "12x" or "3 frames" is refused
// rather than read as 12 or 3, and never an infinity or NaN.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace rw::app {

/// `text` as a whole number of type `Int`; nothing when a character is left over (a sign other
/// than a leading '-' included) or the number does not fit.
template <class Int>
std::optional<Int> WholeNumber(std::string_view text) {
    Int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// `text` as a finite number in any form strtod reads; nothing when a character is left over.
inline std::optional<double> FiniteNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace rw::app
