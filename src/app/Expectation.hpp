// Expectation: the `expect PATH OP VALUE` check of a script, compared against the state line.
// Numbers compare as the game's own type (a float field against VALUE read as a float), texts
// and booleans by equality, arrays and objects as JSON; `absent` stands for a missing field.
#pragma once

#include "app/StateValue.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace rw::app {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

/// "==" and friends; empty for anything else.
std::optional<CompareOp> ParseCompareOp(std::string_view text);
std::string_view CompareOpText(CompareOp op);

struct Expectation {
    std::string path;
    CompareOp op = CompareOp::Equal;
    std::string value;

    struct Outcome {
        bool passed = false;
        std::string actual;  // the field as the state line prints it, or "absent"
        std::string problem;  // why the comparison could not be made, when it could not
    };

    Outcome Check(const StateValue& state) const;
};

}  // namespace rw::app
