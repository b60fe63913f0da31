// ProgressionStateFields: the state line's fields of a run's progression — the level, its cap,
// the experience toward the next level-up and its requirement ("run"), the abilities in play
// ("abilities", each flagged once it has evolved, and how many have: "evolved"), the level-up
// panel and its evolution page ("panels") and the abilities on offer ("offer"). Left out where
// the scene has no experience bar or panel.
#pragma once

#include "app/StateLine.hpp"

namespace rw::app {

void AddProgressionStateFields(StateLine& line);

}  // namespace rw::app
