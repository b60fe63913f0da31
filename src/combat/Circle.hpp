// Circle: one complete outline of the electric zone, in the zone's own coordinates. Content makes
// a handful of them when it builds the zone; the zone hands them to its line in turn, unchanged.
#pragma once

#include "platform/core/Math.hpp"

#include <vector>

namespace rw {

struct Circle {
    std::vector<Vec3> points;
};

}  // namespace rw
