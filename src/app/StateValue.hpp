// StateValue: one node of the state line — a JSON value whose numbers keep the game's own
// types (ints stay ints, floats print in the shortest text that reads back as the same float).
// The state line is built as a tree of these so `expect` can look fields up by path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rw::app {

class StateValue {
public:
    using Member = std::pair<std::string, StateValue>;
    using Object = std::vector<Member>;
    using Array = std::vector<StateValue>;

    StateValue() : _value(Object{}) {}
    StateValue(bool value) : _value(value) {}
    StateValue(int value) : _value(static_cast<std::int64_t>(value)) {}
    StateValue(std::int64_t value) : _value(value) {}
    StateValue(std::uint64_t value) : _value(static_cast<std::int64_t>(value)) {}
    StateValue(float value) : _value(value) {}
    StateValue(std::string value) : _value(std::move(value)) {}
    StateValue(const char* value) : _value(std::string(value)) {}
    StateValue(Array value) : _value(std::move(value)) {}

    static StateValue MakeObject() { return StateValue(); }

    bool IsObject() const { return std::holds_alternative<Object>(_value); }
    bool IsArray() const { return std::holds_alternative<Array>(_value); }
    bool IsBool() const { return std::holds_alternative<bool>(_value); }
    bool IsInt() const { return std::holds_alternative<std::int64_t>(_value); }
    bool IsFloat() const { return std::holds_alternative<float>(_value); }
    bool IsString() const { return std::holds_alternative<std::string>(_value); }
    bool IsNumber() const { return IsInt() || IsFloat(); }

    bool AsBool() const { return std::get<bool>(_value); }
    std::int64_t AsInt() const { return std::get<std::int64_t>(_value); }
    float AsFloat() const { return std::get<float>(_value); }
    const std::string& AsString() const { return std::get<std::string>(_value); }
    const Array& AsArray() const { return std::get<Array>(_value); }
    const Object& AsObject() const { return std::get<Object>(_value); }

    /// On an object: sets (or replaces) the member `key`, keeping first-insertion order.
    /// Returns the member so nested objects can be filled in place.
    StateValue& Set(std::string_view key, StateValue value);
    /// On an object: the member `key`, or null.
    const StateValue* Find(std::string_view key) const;
    /// The member `key`, created as an empty object when missing (for providers that share a
    /// group such as "panels").
    StateValue& Group(std::string_view key);

    /// Follows a dotted path: object members by name, array elements by index, and `length`
    /// of an array. Empty when any step is missing.
    std::optional<StateValue> Lookup(std::string_view path) const;

    /// Compact JSON on one line.
    std::string ToJson() const;
    void AppendJson(std::string& out) const;

private:
    std::variant<bool, std::int64_t, float, std::string, Array, Object> _value;
};

/// The shortest decimal text that reads back as exactly `value` ("1", "0.1", "-2.5", "1e+20").
std::string FormatFloat(float value);

}  // namespace rw::app
