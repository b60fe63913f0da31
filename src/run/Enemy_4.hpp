// Enemy_4: the charger. It walks at the mage like any chaser until it is within its charge
// range, then stops and winds up, glowing so that the player can read it coming, dashes in a
// straight line toward where the mage stood when the wind-up ended, and rests a moment before it
// walks again (the wind-up also has its sound). A mage that stands or strolls is caught; one that keeps
// moving steps aside. Everything else — contact, freeze, death and reset — is Enemy's; a freeze also halves
// the dash.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"
#include "run/Enemy.hpp"

namespace rw {

class AudioSource;

class Enemy_4 : public Enemy {
public:
    enum class Stride { Walk, WindUp, Dash, Rest };

    // ---- Scene values ------------------------------------------------------------------
    /// Distance to the mage at which the walk turns into a wind-up.
    float _chargeRange = 3;
    float _windUpSeconds = 0.6f;
    float _dashSpeed = 9;
    float _dashSeconds = 0.4f;
    float _restSeconds = 0.8f;
    /// The sprite's tint while winding up.
    Color _windUpColour{1, 0.55f, 0.4f, 1};
    /// Played as the wind-up begins, so a charger out of sight is heard coming; may be empty.
    Ref<AudioSource> _windUpSound;

    // ---- State -------------------------------------------------------------------------
    Stride _stride = Stride::Walk;
    /// Game seconds spent in the current stride.
    float _strideTime = 0;
    Vec2 _dashDirection{0, 0};

    /// Active, and walking again whatever it was doing when it was last hidden.
    void OnEnable() override;
    /// Walk, wind up, dash, rest, on the physics clock (so pause and level-ups stop it).
    void OnFixedUpdate() override;
    /// The common reset, and its normal colour back.
    void Disable() override;

private:
    void Begin(Stride stride);
    void Tint(const Color& colour);
};

}  // namespace rw
