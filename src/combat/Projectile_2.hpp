// Projectile_2: the blast. It flies and hits like the base shot; its hit also damages every
// collider within `radius` of the impact on the layers of `enemies`, sparing the enemy it hit
// directly. Only the direct hit shakes the camera and plays a sound.
#pragma once

#include "combat/Projectile.hpp"
#include "platform/core/PoolAllocator.hpp"
#include "platform/physics/Layers.hpp"

#include <vector>

namespace rw {

class Projectile_2 : public Projectile {
public:
    /// Blast radius round the point of impact, in world units.
    float radius = 0;
    /// Layers the blast searches.
    LayerMask enemies = 0;

    void Attack(Health& health) override;

private:
    // Query scratch, empty between uses. Every shot is a fresh copy that starts without storage,
    // so it comes from the memory pool, where spent shots left theirs.
    PooledVector<Collider*> _found;
};

}  // namespace rw
