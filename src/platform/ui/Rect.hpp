// Rect: an axis-aligned rectangle of the interface. In canvas units (x, y) is the bottom-left
// corner with y up; in screen pixels it is the top-left corner with y down. Which one a Rect
// holds is said where it is returned.
#pragma once

#include "platform/core/Math.hpp"

namespace rw {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inside, edges at the minimum included and at the maximum excluded; never for an empty rect.
    bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace rw
