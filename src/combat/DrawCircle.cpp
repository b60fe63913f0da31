/*
 * Turns the radius, angle step and scatter into a closed ring of jittered points, returns it and
 * also hands it to a line on the same object if there is one.
 */
#include "combat/DrawCircle.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/LineRenderer.hpp"

#include <algorithm>
#include <cmath>

namespace rw {

Circle DrawCircle::Draw(Random& random) {
    Circle circle;
    // Reset before the checks, so Size() reads 0 after refused settings. The negated comparisons
    // below also refuse NaN.
    size = 0;
    if (!(radius > 0) || !(thetaScale > 0) || !std::isfinite(radius)) return circle;
    // A triangle at the least; a step too fine for kMaxPoints is clamped (the closing point counts).
    const float steps = std::clamp(std::ceil(2 * kPi / thetaScale), 3.0f, static_cast<float>(kMaxPoints - 1));
    // With thetaScale 0.1, 62.83 rounds up to 63 corners, giving 64 points with the closing one.
    const auto corners = static_cast<std::int32_t>(steps);
    const float step = 2 * kPi / static_cast<float>(corners);  // even spacing all the way round
    const float stray = std::isfinite(scatter) ? std::abs(scatter) : 0.0f;
    circle.points.reserve(static_cast<std::size_t>(corners) + 1);
    for (std::int32_t i = 0; i < corners; ++i) {
        const float theta = step * static_cast<float>(i);
        const float distance = radius + random.Range(-stray, stray);
        circle.points.emplace_back(distance * std::cos(theta), distance * std::sin(theta), 0.0f);
    }
    // Copied, not recomputed: a fresh random distance would leave a gap.
    circle.points.push_back(circle.points.front());
    size = static_cast<std::int32_t>(circle.points.size());
    if (IsAttached() && !lineRenderer) lineRenderer = GetComponent<LineRenderer>();
    if (LineRenderer* line = lineRenderer.Get()) line->SetPositions(circle.points);
    return circle;
}

}  // namespace rw
