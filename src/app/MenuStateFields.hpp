// MenuStateFields: the state line's "menu" group in the menu scene — the shown map, its stars
// and switches, whether the unlocking sequence runs, the chosen and the shown mage, which
// panels are open, the badge, the shown balance, the coins on their way and the language.
#pragma once

#include "app/StateLine.hpp"

namespace rw::app {

void AddMenuStateFields(StateLine& line);

}  // namespace rw::app
