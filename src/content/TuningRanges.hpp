// TuningRanges: the sane range of every number in data/tuning/, checked as it is read, so a value
// typed with too many zeros stops the start with a message ("tuning/beam_zone.json:
// Flamethrower.flame.lifetime: 1e+09 is outside 0 to 600") instead of building a keyframe per
// fifteenth of a second for thirty years.
//
// A field's range comes from the first rule in the table (TuningRanges.cpp) that matches its own
// name, exactly or by a word in it ("lifetime", "Delay", "Quantity"), so a new field named like
// the others is covered without a new entry; any other number lies within kAnyNumber. To give a
// new field a range of its own, add a rule above the general ones.
#pragma once

#include <string>
#include <string_view>

namespace rw::content {

struct TuningRange {
    double min;
    double max;
    std::string_view what;  // what the range is for, in messages ("seconds")
};

/// No tuning number needs more; it keeps every product of two numbers finite in a float.
inline constexpr TuningRange kAnyNumber{-1'000'000, 1'000'000, "a tuning number"};

/// The range that holds for the field called `field` (its own name, not its path).
const TuningRange& RangeOf(std::string_view field);

/// "0 to 600 (seconds)" for messages.
std::string Describe(const TuningRange& range);

}  // namespace rw::content
