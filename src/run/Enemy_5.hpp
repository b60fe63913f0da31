// Enemy_5: the weaver. It closes in on the mage along a line turned aside from the straight one:
// with a _swayRate above 0 the angle swings from side to side (a zig-zag that spoils the aim of
// anything fired at it); with a _swayRate of 0 it stays turned by _swayAngle, so the enemy comes
// round from the flank and spirals onto the mage. Each flanker circles the way that brings it
// round the side it came from. Under 90 degrees it always gains ground, by cos(angle) × speed.
#pragma once

#include "run/Enemy.hpp"

namespace rw {

class Enemy_5 : public Enemy {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// Largest turn away from the straight line to the mage, in degrees (below 90).
    float _swayAngle = 45;
    /// Full swings per second; 0 holds the angle steady.
    float _swayRate = 0;

    // ---- State -------------------------------------------------------------------------
    /// Game seconds since it was shown.
    float _swayTime = 0;
    /// +1 turns left of the line to the mage, −1 right; chosen when shown.
    float _side = 1;

    /// Active; the swing starts over and the side is chosen from where it stands.
    void OnEnable() override;
    void OnFixedUpdate() override;
};

}  // namespace rw
