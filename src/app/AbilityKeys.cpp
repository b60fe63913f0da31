// No ability prototypes exist in this build yet; the issue that brings the Ability base
// (progression/) finds them here among the world's prototypes by their Title.
#include "app/AbilityKeys.hpp"

namespace rw::app {

std::optional<std::string> AbilityKeyOf(const World&, const std::string&) { return std::nullopt; }

std::vector<std::string> AbilityTitles(const World&) { return {}; }

}  // namespace rw::app
