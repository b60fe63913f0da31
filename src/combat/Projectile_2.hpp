// Projectile_2: the blast. It flies and hits like the base shot; its hit also damages every
// collider within `radius` of the impact on the layers of `enemies`, sparing the enemy it hit
// directly. Only the direct hit shakes the camera and plays a sound.
#pragma once

#include "combat/Projectile.hpp"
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
    // Query scratch, kept so a blast allocates nothing; empty between uses.
    std::vector<Collider*> _found;
};

}  // namespace rw
