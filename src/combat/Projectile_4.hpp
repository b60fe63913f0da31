// Projectile_4: the piercing shot. It flies and ends by its timer like the base shot, but hits
// every enemy that begins touching it and flies on.
#pragma once

#include "combat/Projectile.hpp"

namespace rw {

class Projectile_4 : public Projectile {
public:
    void OnTriggerBegin(Collider& other) override;
};

}  // namespace rw
