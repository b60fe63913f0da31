// Magnet: the passive that widens the mage's pick-up reach — a circle trigger on the ability's
// own object (a child of the mage, tagged "Player" so pick-ups take it for the mage) — by a fifth
// of its starting radius per level.
#pragma once

#include "platform/core/Handle.hpp"
#include "progression/Ability.hpp"

namespace rw {

class CircleCollider;

class Magnet : public Ability {
public:
    static constexpr float kStep = 0.2f;

    /// The own circle collider, taken at creation.
    Ref<CircleCollider> _collider;
    /// Its radius when the ability was created.
    float _startRadius = 0;

    void OnCreate() override;
    void Upgrade() override;
};

}  // namespace rw
