/*
 * Turns an image's fill settings into the outline to draw, in fractions of its rectangle. The raw
 * amount is first reduced to a usable fraction, which then selects an empty shape, a rectangle or
 * a fan. Fan points are found by casting rays from the centre to the sides of the unit square.
 */
#include "platform/ui/Image.hpp"

#include <cmath>

namespace rw {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

/// Where a ray from the centre at `degrees` leaves the unit square.
Vec2 EdgePoint(float degrees) {
    const float radians = degrees * kDegToRad;
    const Vec2 direction{std::cos(radians), std::sin(radians)};
    // Scales the larger component to 0.5, the distance from centre to side; at 45 degrees this
    // reaches the corner (1, 1).
    const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
    return kCentre + direction * reach;
}

void Quad(FillShape& shape, float x0, float y0, float x1, float y1) {
    shape.points[0] = {x0, y0};
    shape.points[1] = {x1, y0};
    shape.points[2] = {x1, y1};
    shape.points[3] = {x0, y1};
    shape.count = 4;
    shape.fan = false;
}

float StartAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right:
            return 0;
        case FillOrigin::Top:
            return 90;
        case FillOrigin::Left:
            return 180;
        case FillOrigin::Bottom:
            break;
    }
    return 270;
}

}  // namespace

float Image::VisibleFill() const {
    if (type != ImageType::Filled) return 1;
    // NaN and either infinity count as empty, so they never reach the geometry.
    return std::isfinite(fillAmount) ? Clamp01(fillAmount) : 0;
}

FillShape Image::Shape() const {
    FillShape shape;
    const float fill = VisibleFill();
    if (fill <= 0) return shape;
    if (type == ImageType::Simple || (fill >= 1 && fillMethod != FillMethod::Radial360)) {
        Quad(shape, 0, 0, 1, 1);
        return shape;
    }
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == FillOrigin::Right) {
                Quad(shape, 1 - fill, 0, 1, 1);
            } else {
                Quad(shape, 0, 0, fill, 1);
            }
            return shape;
        case FillMethod::Vertical:
            if (fillOrigin == FillOrigin::Top) {
                Quad(shape, 0, 1 - fill, 1, 1);
            } else {
                Quad(shape, 0, 0, 1, fill);
            }
            return shape;
        case FillMethod::Radial360:
            break;
    }
    // A fan from the centre: the start edge point, every corner the sweep passes, the end point.
    const float start = StartAngle(fillOrigin);
    // Angles grow counterclockwise with y up, so a clockwise sweep is negative.
    const float sweep = fill * 360 * (fillClockwise ? -1.0f : 1.0f);
    shape.fan = true;
    shape.points[0] = kCentre;
    shape.points[1] = EdgePoint(start);
    shape.count = 2;
    const float direction = sweep < 0 ? -1.0f : 1.0f;
    const float total = std::abs(sweep);
    // Every start edge is the middle of a side, so the corners lie 45, 135, ... degrees along.
    float travelled = 0;
    float next = 45;
    // The strict comparison leaves a corner exactly at the sweep's end to the closing point, and
    // the count limit keeps a slot for that point. Half a turn (180) passes corners at 45 and 135,
    // giving five points in all.
    while (travelled + next < total && shape.count < static_cast<int>(shape.points.size()) - 1) {
        travelled += next;
        shape.points[static_cast<std::size_t>(shape.count++)] = EdgePoint(start + direction * travelled);
        next = 90;
    }
    shape.points[static_cast<std::size_t>(shape.count++)] = EdgePoint(start + sweep);
    return shape;
}

}  // namespace rw
