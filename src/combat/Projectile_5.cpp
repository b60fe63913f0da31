#include "combat/Projectile_5.hpp"

#include "platform/core/World.hpp"

namespace rw {

void Projectile_5::Destroy() {
    // Absolute angles: the pieces do not turn with the heading of the shot that split.
    if (const GameObject* part = _part.Get()) {
        const Vec3 position = GetTransform().Position();
        for (int i = 0; i < _quantity; ++i) {
            const float angle = _angleOffset + static_cast<float>(i) * 360.0f / static_cast<float>(_quantity);
            GetWorld().Instantiate(*part, position, RotationZ(angle));
        }
    }
    Projectile::Destroy();
}

}  // namespace rw
