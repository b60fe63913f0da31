/*
 * Implements the JSON tree behind the state line: building it, looking values up and printing it.
 * Providers fill objects through Set and Group, Lookup walks a dotted path down the tree, and
 * ToJson prints it recursively into one string. Objects are vectors of pairs searched linearly,
 * which is what keeps members in insertion order.
 */
#include "app/StateValue.hpp"

#include "app/TextNumbers.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace rw::app {
namespace {

void AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

std::string FormatFloat(float value) {
    // JSON has no NaN or infinity; a state line must stay parseable whatever the game holds.
    if (!std::isfinite(value)) return "null";
#if defined(__cpp_lib_to_chars)
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the end pointer.
    return std::string(buffer, result.ptr);
#else
    // A standard library without floating-point to_chars (libc++ 13): fmt prints the same
    // shortest text that reads back as the same float.
    return fmt::format("{}", value);
#endif
}

// Throws std::bad_variant_access if this is not an object. The returned reference lasts only until
// another member is added here, since the vector may reallocate.
StateValue& StateValue::Set(std::string_view key, StateValue value) {
    auto& members = std::get<Object>(_value);
    for (auto& [name, member] : members) {
        if (name == key) return member = std::move(value);
    }
    return members.emplace_back(std::string(key), std::move(value)).second;
}

const StateValue* StateValue::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const auto& [name, member] : AsObject()) {
        if (name == key) return &member;
    }
    return nullptr;
}

// An existing member is returned whatever its type, so a caller can add fields only if it is an
// object.
StateValue& StateValue::Group(std::string_view key) {
    for (auto& [name, member] : std::get<Object>(_value)) {
        if (name == key) return member;
    }
    return Set(key, MakeObject());
}

// Returns a copy of the value found; an empty path gives this whole node. For
// "audio.playing.length" it steps into two members and then returns the array's size.
std::optional<StateValue> StateValue::Lookup(std::string_view path) const {
    const StateValue* node = this;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string_view step = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        if (node->IsObject()) {
            node = node->Find(step);
        } else if (node->IsArray()) {
            const Array& elements = node->AsArray();
            if (step == "length") {
                // The length is a number with nothing below it, so it must be the last step.
                if (!path.empty()) return std::nullopt;
                return StateValue(static_cast<std::int64_t>(elements.size()));
            }
            const auto index = WholeNumber<std::size_t>(step);
            // A step that is no whole number or lies past the end fails: index 2 in a two-element
            // array gives an empty result.
            node = index && *index < elements.size() ? &elements[*index] : nullptr;
        } else {
            // A plain value has no children, so a path that continues beyond it finds nothing.
            node = nullptr;
        }
        if (!node) return std::nullopt;
    }
    return *node;
}

std::string StateValue::ToJson() const {
    std::string out;
    AppendJson(out);
    return out;
}

// Appends to the caller's string, so nested values need no temporary strings. The final branch is
// the object case, the one type left after the checks above it.
void StateValue::AppendJson(std::string& out) const {
    if (IsBool()) {
        out += AsBool() ? "true" : "false";
    } else if (IsInt()) {
        out += std::to_string(AsInt());
    } else if (IsFloat()) {
        out += FormatFloat(AsFloat());
    } else if (IsString()) {
        AppendEscaped(out, AsString());
    } else if (IsArray()) {
        out += '[';
        bool first = true;
        for (const StateValue& element : AsArray()) {
            if (!first) out += ',';
            first = false;
            element.AppendJson(out);
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        for (const auto& [name, member] : AsObject()) {
            if (!first) out += ',';
            first = false;
            AppendEscaped(out, name);
            out += ':';
            member.AppendJson(out);
        }
        out += '}';
    }
}

}  // namespace rw::app
