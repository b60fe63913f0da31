#include "run/Enemy_5.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Rigidbody.hpp"

#include <cmath>

namespace rw {

void Enemy_5::OnEnable() {
    Enemy::OnEnable();
    _swayTime = 0;
    // Those shown right of the mage turn one way, those left of it the other, so a pack closes
    // from both flanks instead of all wheeling round the same side.
    const Transform* player = _player.Get();
    _side = player && GetTransform().Position().x < player->Position().x ? -1.0f : 1.0f;
}

void Enemy_5::OnFixedUpdate() {
    const auto chase = Pursue();
    if (!chase) return;
    _swayTime += GetWorld().Time().FixedDeltaTime();
    if (!(chase->distance > 0)) {
        chase->body.SetVelocity({0, 0});
        return;
    }
    const float swing = _swayRate > 0 ? std::sin(2 * kPi * _swayRate * _swayTime) : _side;
    const float turn = _swayAngle * kDegToRad * swing;
    const Vec2 toward = chase->Heading();
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    chase->body.SetVelocity(Vec2(toward.x * c - toward.y * s, toward.x * s + toward.y * c) * _speed);
}

}  // namespace rw
