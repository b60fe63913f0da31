// TuningChecks: the ranges every reader of the tuning files holds its numbers to, so that a value
// no game could run with stops the start with the same words wherever it stands: the file and
// field first (TuningNode::Where), then what the value must be.
#pragma once

#include "content/Tuning.hpp"

#include <string_view>

namespace rw::content {

/// `field` of `node`: finite and above 0, or a TuningError naming where it stands.
float Positive(const TuningNode& node, std::string_view field);
/// `field` of `node`: finite and not below 0.
float NotNegative(const TuningNode& node, std::string_view field);
/// `field` of `node`: any finite number.
float Finite(const TuningNode& node, std::string_view field);
/// The whole number `field` of `node`: at least `minimum`.
int AtLeast(const TuningNode& node, std::string_view field, int minimum);

}  // namespace rw::content
