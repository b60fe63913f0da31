/*
 * Turns a stored value into display text by visiting its variant, where only a float consults the
 * localization.
 */
#include "platform/services/TokenValue.hpp"

#include "platform/services/Localization.hpp"

#include <fmt/format.h>

namespace rw {

std::string TokenValue::FormatTime(int seconds) {
    if (seconds < 0) seconds = 0;
    // Minutes never roll over into hours and may outgrow two digits: 3725 seconds gives 62 and 5,
    // shown as "62:05".
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

std::string TokenValue::Render(const Localization& localization) const {
    struct Visitor {
        const Localization& localization;
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(int value) const { return std::to_string(value); }
        std::string operator()(float value) const { return localization.FormatFloat(value); }
        std::string operator()(Time time) const { return FormatTime(time.seconds); }
    };
    return std::visit(Visitor{localization}, _value);
}

}  // namespace rw
