// LocalizedToken: one {token} placeholder of a localized phrase shown on an interface text, as a
// panel fills it in (the pause panel's kill count). Setting a value renders the phrase with it
// into the text; without a Localization service only the value is kept.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/services/TokenValue.hpp"

#include <string>

namespace rw {

class Text;
class World;

struct LocalizedToken {
    /// The text element that shows the phrase.
    Ref<Text> text;
    /// Translation name of the phrase.
    std::string phrase;
    /// Name of the placeholder inside the phrase, without braces.
    std::string token;
    /// The value last set.
    TokenValue value;

    void SetValue(const World& world, TokenValue newValue);
};

}  // namespace rw
