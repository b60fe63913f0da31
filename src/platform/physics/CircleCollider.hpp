// CircleCollider: a circle of `Radius()` round `Offset()`, in the object's own space. The
// spawner's circle, pick-ups, projectiles, enemies, satellites and the electric zone are circles.
#pragma once

#include "platform/physics/Collider.hpp"

namespace rw {

class CircleCollider : public Collider {
public:
    CircleCollider() = default;
    CircleCollider(const CircleCollider& other) = default;

    /// Radius in the object's own space (scaled with the object). Zero, negative or not finite:
    /// the collider is inert until it is given a positive radius.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    float ShapeRadius() const override { return _radius; }

private:
    float _radius = 0.5f;
};

}  // namespace rw
