// AbilityKeys: the link between ability titles (`--unlock`, the script's `unlock`) and their
// keys in the progress store. Abilities are prototypes of the content; a title whose ability
// this build does not have is unknown.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rw {
class World;
}

namespace rw::app {

/// The progress-store key of the ability prototype titled `title`, or empty.
std::optional<std::string> AbilityKeyOf(const World& world, const std::string& title);
/// Every ability title of the prototype library, for `--unlock all`.
std::vector<std::string> AbilityTitles(const World& world);

}  // namespace rw::app
