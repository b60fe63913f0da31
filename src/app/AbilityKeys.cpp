// Ability prototypes live in the prototype library under Ability::PrototypeName(Title); the
// titles of the game are fixed, so the lookup walks that list and keeps the ones this build has.
#include "app/AbilityKeys.hpp"

#include "platform/core/World.hpp"
#include "progression/Ability.hpp"

#include <array>
#include <string_view>

namespace rw::app {
namespace {

constexpr std::array<std::string_view, 16> kTitles = {
    "ExperienceGains", "FastRecharge", "Haste",        "Intelligence", "Invulnerability", "Magnet",
    "Regeneration",    "Vitality",     "Satellite",    "Shield",       "Spirit",          "Blizzard",
    "Thunderstorm",    "ElectricZone", "Flamethrower", "Laser"};

const Ability* PrototypeTitled(const World& world, std::string_view title) {
    const GameObject* prototype = world.FindPrototype(Ability::PrototypeName(title));
    const Ability* ability = prototype ? prototype->GetComponent<Ability>() : nullptr;
    return ability && ability->Title == title ? ability : nullptr;
}

}  // namespace

std::optional<std::string> AbilityKeyOf(const World& world, const std::string& title) {
    const Ability* ability = PrototypeTitled(world, title);
    if (!ability) return std::nullopt;
    return ability->Key();
}

std::vector<std::string> AbilityTitles(const World& world) {
    std::vector<std::string> titles;
    for (const std::string_view title : kTitles) {
        if (PrototypeTitled(world, title)) titles.emplace_back(title);
    }
    return titles;
}

}  // namespace rw::app
