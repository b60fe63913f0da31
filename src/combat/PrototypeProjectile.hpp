// PrototypeProjectile: where the flamethrower, the laser and the content that builds them find the
// Projectile of a flame or beam prototype — the first one on the prototype's own object or among
// its children, hidden ones included (the prototype's root may be a plain holder).
#pragma once

#include "combat/Projectile.hpp"
#include "platform/core/GameObject.hpp"

namespace rw {

inline Projectile* PrototypeProjectile(const GameObject* prototype) {
    return prototype ? prototype->GetComponentInChildren<Projectile>(true) : nullptr;
}

}  // namespace rw
