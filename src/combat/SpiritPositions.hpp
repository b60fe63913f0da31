// SpiritPositions: one layout of the spirits round the mage — the local positions (relative to
// the Spirit ability's object) of its spirits in order. Spirit holds one layout per number of
// spirits; content fills them from tuning.
#pragma once

#include "platform/core/Math.hpp"

#include <vector>

namespace rw {

struct SpiritPositions {
    std::vector<Vec2> positions;
};

}  // namespace rw
