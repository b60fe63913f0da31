// AbilityTitles: a list of abilities named in tuning by their Title — the menu's default
// abilities and the abilities a map or a mage unlocks — and its resolution to the ability
// prototypes the content has built. A title that is not one of the game's abilities is a
// tuning error naming the file and field; a title of the game whose ability this build does
// not have yet is left out (logged with --verbose), so the lists can name every ability early.
#pragma once

#include "content/Tuning.hpp"
#include "platform/core/Handle.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace rw {
class Ability;
class GameObject;
}  // namespace rw

namespace rw::content {

struct AbilityTitles {
    std::vector<std::string> titles;
    /// "file.json: field", for messages.
    std::string where;

    /// Reads the list `field` of `node`; throws TuningError for an unknown or repeated title.
    static AbilityTitles Read(const TuningNode& node, std::string_view field);
    /// Every ability Title of the game.
    static const std::vector<std::string_view>& Known();

    /// The prototypes among `prototypes` with these titles, in list order.
    std::vector<Ref<Ability>> Resolve(const std::vector<Ref<GameObject>>& prototypes) const;
};

}  // namespace rw::content
