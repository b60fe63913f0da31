/*
 * Reads a number through TuningNode, then holds it to a tighter bound; a value outside it throws
 * TuningError, so callers get only usable numbers.
 */
#include "content/TuningChecks.hpp"

#include <cmath>
#include <string>

namespace rw::content {

float Positive(const TuningNode& node, std::string_view field) {
    const float value = node.Float(field);
    // Negated so that NaN fails too: each comparison with NaN is false. Infinity passes this half
    // and is stopped by isfinite.
    if (!(value > 0) || !std::isfinite(value)) throw TuningError(node.Where(field) + ": must be above 0");
    return value;
}

float NotNegative(const TuningNode& node, std::string_view field) {
    const float value = node.Float(field);
    if (!(value >= 0) || !std::isfinite(value))
        throw TuningError(node.Where(field) + ": must not be below 0");
    return value;
}

float Finite(const TuningNode& node, std::string_view field) {
    const float value = node.Float(field);
    if (!std::isfinite(value)) throw TuningError(node.Where(field) + ": must be a finite number");
    return value;
}

int AtLeast(const TuningNode& node, std::string_view field, int minimum) {
    const int value = node.Int(field);
    // The minimum itself passes: with a minimum of 1, 1 is returned and 0 throws.
    if (value < minimum)
        throw TuningError(node.Where(field) + ": must be at least " + std::to_string(minimum));
    return value;
}

}  // namespace rw::content
