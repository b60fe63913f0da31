/*
 * Reads comparison operators from text and decides whether one field of a state line meets an
 * operator and a wanted value. Check looks the field up by its path and branches on the kind it
 * finds: numbers go to CheckNumber, the other kinds are compared in place. An outcome with a
 * problem set has passed left false, so a caller can tell a failed comparison from one that could
 * not be made.
 */
#include "app/Expectation.hpp"

#include "app/TextNumbers.hpp"

#include <nlohmann/json.hpp>

namespace rw::app {
namespace {

template <class T>
bool Compare(const T& a, const T& b, CompareOp op) {
    switch (op) {
        case CompareOp::Equal: return a == b;
        case CompareOp::NotEqual: return a != b;
        case CompareOp::Less: return a < b;
        case CompareOp::LessEqual: return a <= b;
        case CompareOp::Greater: return a > b;
        case CompareOp::GreaterEqual: return a >= b;
    }
    // Reached only if op holds a value outside the enumerators.
    return false;
}

bool IsEquality(CompareOp op) { return op == CompareOp::Equal || op == CompareOp::NotEqual; }

// Strips one enclosing pair of quotes; the size test keeps a single quote mark from counting as
// both ends.
std::string Unquoted(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return std::string(text.substr(1, text.size() - 2));
    }
    return std::string(text);
}

Expectation::Outcome CheckNumber(const StateValue& actual, const Expectation& e) {
    Expectation::Outcome outcome{false, actual.ToJson(), {}};
    // Whole numbers compare as 64-bit integers, since a double cannot tell apart all integers
    // above 2^53. A value such as 2.5 falls through and compares as a double, so a field of 3
    // passes > 2.5.
    if (actual.IsInt()) {
        if (const auto wanted = WholeNumber<std::int64_t>(e.value)) {
            outcome.passed = Compare(actual.AsInt(), *wanted, e.op);
            return outcome;
        }
    }
    const auto wanted = FiniteNumber(e.value);
    if (!wanted) {
        outcome.problem = "the field is a number but '" + e.value + "' is not";
        return outcome;
    }
    if (actual.IsFloat()) {
        // The game's floats are single precision: 0.1 in a script means the float 0.1f.
        outcome.passed = Compare(actual.AsFloat(), static_cast<float>(*wanted), e.op);
    } else {
        outcome.passed = Compare(static_cast<double>(actual.AsInt()), *wanted, e.op);
    }
    return outcome;
}

}  // namespace

std::optional<CompareOp> ParseCompareOp(std::string_view text) {
    if (text == "==") return CompareOp::Equal;
    if (text == "!=") return CompareOp::NotEqual;
    if (text == "<") return CompareOp::Less;
    if (text == "<=") return CompareOp::LessEqual;
    if (text == ">") return CompareOp::Greater;
    if (text == ">=") return CompareOp::GreaterEqual;
    return std::nullopt;
}

std::string_view CompareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Equal: return "==";
        case CompareOp::NotEqual: return "!=";
        case CompareOp::Less: return "<";
        case CompareOp::LessEqual: return "<=";
        case CompareOp::Greater: return ">";
        case CompareOp::GreaterEqual: return ">=";
    }
    return "?";
}

Expectation::Outcome Expectation::Check(const StateValue& state) const {
    const std::optional<StateValue> actual = state.Lookup(path);
    if (!actual) {
        Outcome outcome{false, "absent", {}};
        // The missing field is compared as the text "absent": == absent and != 5 pass, == 5 fails.
        if (IsEquality(op)) {
            outcome.passed = Compare<std::string>("absent", value, op);
        } else {
            outcome.problem = "the field is absent";
        }
        return outcome;
    }
    // Must come before the number branch, which would report "absent" as not a number. A text
    // field holding that very word can still be matched by quoting the value.
    if (value == "absent" && IsEquality(op)) return {op == CompareOp::NotEqual, actual->ToJson(), {}};
    if (actual->IsNumber()) return CheckNumber(*actual, *this);

    Outcome outcome{false, actual->ToJson(), {}};
    if (!IsEquality(op)) {
        outcome.problem = std::string("only == and != compare ") +
                          (actual->IsString() ? "texts" : actual->IsBool() ? "booleans" : "lists and groups");
        return outcome;
    }
    if (actual->IsString()) {
        outcome.passed = Compare(actual->AsString(), Unquoted(value), op);
    } else if (actual->IsBool()) {
        if (value != "true" && value != "false") {
            outcome.problem = "the field is true or false but '" + value + "' is neither";
            return outcome;
        }
        outcome.passed = Compare(actual->AsBool(), value == "true", op);
    } else {
        // With exceptions turned off, malformed text gives a discarded value instead of a throw.
        const nlohmann::json wanted = nlohmann::json::parse(value, nullptr, false);
        if (wanted.is_discarded()) {
            outcome.problem = "'" + value + "' is not JSON";
            return outcome;
        }
        // Comparing parsed values makes spacing and the order of object keys irrelevant.
        outcome.passed = Compare(nlohmann::json::parse(outcome.actual), wanted, op);
    }
    return outcome;
}

}  // namespace rw::app
