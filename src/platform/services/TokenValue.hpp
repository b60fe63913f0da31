// TokenValue: what a {token} placeholder of a phrase shows: a whole number, a float, a time, or
// text. Numbers stay typed until shown, so a float follows the language's decimal separator when
// the language changes. Set on LocalizedText by the game's panels (kills, times, levels, bonuses).
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace rw {

class Localization;

class TokenValue {
public:
    /// A duration in whole seconds, shown as minutes and seconds ("00:59", "01:00", "100:00").
    struct Time {
        int seconds = 0;
        bool operator==(const Time&) const = default;
    };

    TokenValue() = default;
    TokenValue(int value) : _value(value) {}
    TokenValue(float value) : _value(value) {}
    TokenValue(Time value) : _value(value) {}
    TokenValue(std::string value) : _value(std::move(value)) {}
    TokenValue(const char* value) : _value(std::string(value)) {}

    /// The text shown for the value in the current language of `localization`.
    std::string Render(const Localization& localization) const;

    bool operator==(const TokenValue&) const = default;

    /// Minutes (at least two digits) and seconds of a whole number of seconds; negatives show 00:00.
    static std::string FormatTime(int seconds);

private:
    std::variant<std::string, int, float, Time> _value;
};

}  // namespace rw
