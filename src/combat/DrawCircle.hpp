// DrawCircle: the maker of the electric zone's outlines. Content draws the zone's point sets with
// it once, when it builds the zone's prototype: jagged circles of `radius` whose points lie
// `thetaScale` radians apart and stray up to `scatter` from the circle. During play it does
// nothing; the zone only shows what was drawn.
#pragma once

#include "combat/Circle.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

#include <cstdint>

namespace rw {

class LineRenderer;
class Random;

class DrawCircle : public Component {
public:
    /// Most points an outline may have; a finer angle step is clamped to it.
    static constexpr std::int32_t kMaxPoints = 1024;

    /// Largest distance of a point from the circle, inwards or outwards (world units at scale 1).
    float scatter = 0;
    /// Angle between neighbouring points, in radians.
    float thetaScale = 0.1f;
    float radius = 1;

    /// Draws one outline with `random`: its first point repeated at the end, so that it is
    /// closed whatever the line's settings. The line on the same object, if any, shows it.
    /// Settings that cannot make a circle (a radius or step that is not above 0) give no points.
    Circle Draw(Random& random);

    /// Points of the last outline drawn, the closing one included.
    std::int32_t Size() const { return size; }

private:
    std::int32_t size = 0;
    Ref<LineRenderer> lineRenderer;
};

}  // namespace rw
