// Projectile_5: the splitting shot. When it ends by a hit it first makes `_quantity` copies of
// `_part` where it stands, at absolute angles `_angleOffset` + i × 360 / `_quantity`; a timed
// removal does not split it.
#pragma once

#include "combat/Projectile.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class GameObject;

class Projectile_5 : public Projectile {
public:
    /// The projectile made for each piece.
    Ref<GameObject> _part;
    /// Number of pieces.
    int _quantity = 0;
    /// Rotation of the first piece, in degrees.
    float _angleOffset = 0;

    void Destroy() override;
};

}  // namespace rw
