// Projectile_3: the spinner. It does not fly; it turns about its z axis in game time and hits
// every enemy that begins touching it, again each time it begins anew. How long it lasts is up
// to whoever made it (its prototype may carry a RemovalDelay).
#pragma once

#include "combat/Projectile.hpp"

namespace rw {

class Projectile_3 : public Projectile {
public:
    /// Degrees per second about z; positive turns counter-clockwise.
    float rotationalSpeed = 0;

    /// Only makes sure the shared sound source exists: no flight, no timer, no shake, no sound.
    void OnStart() override;
    void OnUpdate() override;
    /// Every enemy touched is attacked; the spinner never ends by a hit.
    void OnTriggerBegin(Collider& other) override;
};

}  // namespace rw
