/*
 * Stores a new radius and notifies the base only on change.
 */
#include "platform/physics/CircleCollider.hpp"

namespace rw {

void CircleCollider::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

}  // namespace rw
