// RunStateFields: the fields of the state line a map scene has — the run ("run"), the mage
// ("player") and the panels that stop the run ("panels"). Fields of parts a map does not hold
// are left out.
#pragma once

#include "app/StateLine.hpp"

namespace rw::app {

void AddRunStateFields(StateLine& line);

}  // namespace rw::app
