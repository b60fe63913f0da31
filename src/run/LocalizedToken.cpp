#include "run/LocalizedToken.hpp"

#include "platform/core/World.hpp"
#include "platform/services/Localization.hpp"
#include "platform/ui/Text.hpp"

#include <array>

namespace rw {

void LocalizedToken::SetValue(const World& world, TokenValue newValue) {
    value = std::move(newValue);
    const Localization* localization = world.Service<Localization>();
    Text* shown = text.Get();
    if (!localization || !shown) return;
    const std::array<Localization::Token, 1> tokens{Localization::Token{token, value}};
    // A phrase without a translation shows nothing, as every localized text does.
    shown->SetText(localization->Translate(phrase, tokens).value_or(std::string()));
}

}  // namespace rw
