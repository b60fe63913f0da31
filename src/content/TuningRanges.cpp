#include "content/TuningRanges.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace rw::content {
namespace {

enum class Match { Exact, Word };

struct Rule {
    Match match;
    std::string_view name;  // for Word: matched ignoring case anywhere in the field's name
    TuningRange range;
};

// Ten minutes: the longest wait, flight or life anything in a run needs, with room to spare.
constexpr TuningRange kSeconds{0, 600, "seconds"};
constexpr TuningRange kMinutes{0, 600, "minutes"};
// Thousands of things at once is already far past what a phone draws.
constexpr TuningRange kCount{0, 10'000, "a count"};

// First match wins: exact names first, then words. The general words come last.
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {Match::Exact, "StartTime", kMinutes},  // a wave's start, in minutes of the run
        {Match::Exact, "Stars", {0, 86'400, "whole seconds"}},
        {Match::Exact, "Price", {0, 1'000'000'000, "coins"}},
        {Match::Exact, "coinMultiplier", {0, 1'000, "a multiplier"}},
        {Match::Exact, "_extraLives", {0, 100, "lives"}},
        {Match::Exact, "_abilityValue", {0, 1'000, "level-ups per ability"}},
        {Match::Exact, "rotation", {-3'600, 3'600, "degrees"}},
        {Match::Word, "lifetime", kSeconds},
        {Match::Word, "duration", kSeconds},
        {Match::Word, "delay", kSeconds},
        {Match::Word, "cooldown", kSeconds},
        {Match::Word, "recharge", kSeconds},
        {Match::Word, "interval", kSeconds},
        {Match::Word, "seconds", kSeconds},
        {Match::Word, "flight", kSeconds},
        {Match::Word, "time", kSeconds},
        {Match::Word, "quantity", kCount},
        {Match::Word, "amount", kCount},
        {Match::Word, "number", kCount},
        {Match::Word, "count", kCount},
        {Match::Word, "increase", kCount},
        {Match::Exact, "sets", kCount},
    };
    return rules;
}

bool ContainsWord(std::string_view field, std::string_view word) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(field.begin(), field.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != field.end();
}

}  // namespace

const TuningRange& RangeOf(std::string_view field) {
    for (const Rule& rule : Rules()) {
        if (rule.match == Match::Exact ? field == rule.name : ContainsWord(field, rule.name))
            return rule.range;
    }
    return kAnyNumber;
}

std::string Describe(const TuningRange& range) {
    return fmt::format("{:g} to {:g} ({})", range.min, range.max, range.what);
}

}  // namespace rw::content
