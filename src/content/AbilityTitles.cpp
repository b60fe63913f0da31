/*
 * Turns a tuning list of ability titles into the matching ability prototypes in two steps. Read
 * throws on an unknown or repeated title; Resolve then looks each title up among the prototypes,
 * keeping the list's order. A title without a prototype is logged and skipped, so the result can
 * be shorter than the list.
 */
#include "content/AbilityTitles.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "progression/Ability.hpp"

#include <algorithm>

namespace rw::content {

const std::vector<std::string_view>& AbilityTitles::Known() {
    static const std::vector<std::string_view> titles{
        "ExperienceGains", "FastRecharge", "Haste",        "Intelligence", "Invulnerability", "Magnet",
        "Regeneration",    "Vitality",     "Satellite",    "Shield",       "Spirit",          "Blizzard",
        "Thunderstorm",    "ElectricZone", "Flamethrower", "Laser"};
    return titles;
}

AbilityTitles AbilityTitles::Read(const TuningNode& node, std::string_view field) {
    AbilityTitles list;
    // Kept with the titles so that Resolve can still name the field in its message.
    list.where = node.Where(field);
    list.titles = node.Strings(field);
    const auto& known = Known();
    for (std::size_t i = 0; i < list.titles.size(); ++i) {
        const std::string& title = list.titles[i];
        if (std::find(known.begin(), known.end(), title) == known.end()) {
            throw TuningError(list.where + ": '" + title + "' is not an ability of the game");
        }
        // Searches only the entries before i: in Shield, Spirit, Shield the third finds the first
        // and throws. For i = 0 the range is empty.
        if (std::find(list.titles.begin(), list.titles.begin() + static_cast<std::ptrdiff_t>(i), title) !=
            list.titles.begin() + static_cast<std::ptrdiff_t>(i)) {
            throw TuningError(list.where + ": '" + title + "' is listed twice");
        }
    }
    return list;
}

std::vector<Ref<Ability>> AbilityTitles::Resolve(const std::vector<Ref<GameObject>>& prototypes) const {
    std::vector<Ref<Ability>> found;
    for (const std::string& title : titles) {
        Ability* match = nullptr;
        for (const Ref<GameObject>& prototype : prototypes) {
            Ability* ability = prototype ? prototype->GetComponent<Ability>() : nullptr;
            // The match is exact, case included, and the first prototype with the title wins.
            if (ability && ability->Title == title) {
                match = ability;
                break;
            }
        }
        if (match) {
            found.emplace_back(match);
        } else {
            log::Infof("{}: this build has no ability '{}' yet; left out", where, title);
        }
    }
    return found;
}

}  // namespace rw::content
