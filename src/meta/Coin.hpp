// Coin: one coin of the wallet's burst. It leaves a point round the centre in a random
// direction, moving outwards as its animated `rangeLerp` grows, then slides onto the counter as
// its animated `lerp` grows to 1; its clip "Coin" drives both, and the wallet destroys it when
// the clip has played. Nothing in the code writes the two fractions.
//
// An interface coin (with a RectTransform) flies in canvas units round the centre of its
// parent's rectangle; a world coin in world units round the world origin.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"

namespace rw {

class Transform;

class Coin : public Behaviour {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// Bounds of the burst radius.
    float minRange = 60;
    float maxRange = 140;
    /// Fraction of the burst radius reached, used clamped to 0..1 (animated).
    float rangeLerp = 0;
    /// Fraction of the way from the burst point to the target, used clamped to 0..1 (animated).
    float lerp = 0;
    /// Set by the wallet when the coin is made.
    Ref<Transform> target;

    /// Picks the direction and the radius of the burst.
    void OnCreate() override;
    /// Places the coin between its burst point and the target.
    void OnUpdate() override;

    Vec3 Direction() const { return randomDirection; }
    float Range() const { return currentRange; }

private:
    Vec3 TargetPosition(const Transform& goal) const;
    Vec3 CurrentPosition() const;
    void Place(const Vec3& position);

    Vec3 randomDirection{0, 1, 0};
    float currentRange = 0;
};

}  // namespace rw
