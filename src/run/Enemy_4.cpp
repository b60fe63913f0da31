/*
 * Runs a four-stride cycle on one clock that advances with each physics step that has a target.
 * Begin is the way into every stride: it zeroes the clock and sets the tint together, so time and
 * colour left from the previous stride cannot carry over, even when the enemy is hidden mid-dash.
 */
#include "run/Enemy_4.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace rw {

void Enemy_4::OnEnable() {
    Enemy::OnEnable();
    Begin(Stride::Walk);
}

void Enemy_4::Disable() {
    Enemy::Disable();
    Begin(Stride::Walk);
}

void Enemy_4::Begin(Stride stride) {
    _stride = stride;
    _strideTime = 0;
    Tint(stride == Stride::WindUp ? _windUpColour : Color::White());
}

void Enemy_4::Tint(const Color& colour) {
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->color = colour;
}

void Enemy_4::OnFixedUpdate() {
    const auto chase = Pursue();
    if (!chase) return;
    Rigidbody& body = chase->body;
    _strideTime += GetWorld().Time().FixedDeltaTime();

    switch (_stride) {
        case Stride::Walk:
            if (chase->distance <= _chargeRange) {
                Begin(Stride::WindUp);
                if (AudioSource* sound = _windUpSound.Get()) sound->Play();
                body.SetVelocity({0, 0});
                return;
            }
            Enemy::OnFixedUpdate();
            return;
        case Stride::WindUp:
            body.SetVelocity({0, 0});
            if (_strideTime < _windUpSeconds) return;
            // Aimed at the last moment: the glow was the warning, the dash does not turn.
            _dashDirection = chase->Heading();
            Begin(Stride::Dash);
            break;
        case Stride::Dash:
            if (_strideTime >= _dashSeconds) {
                Begin(Stride::Rest);
                body.SetVelocity({0, 0});
                return;
            }
            break;
        case Stride::Rest:
            body.SetVelocity({0, 0});
            if (_strideTime >= _restSeconds) Begin(Stride::Walk);
            return;
    }
    // Reached by a running dash and by the step that ends the wind-up, so the dash moves at once.
    // Freeze cuts the speed, not the time: 9 for 0.4 s covers about 3.6 units, frozen throughout
    // about 1.8.
    body.SetVelocity(_dashDirection * _dashSpeed * (_freeze ? 0.5f : 1.0f));
}

}  // namespace rw
