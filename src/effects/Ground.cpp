#include "effects/Ground.hpp"

#include "platform/core/World.hpp"

#include <cmath>

namespace rw {

void Ground::OnStart() {
    if (GameObject* mage = GetWorld().FindWithTag("Player")) player = mage->GetTransform();
}

void Ground::OnUpdate() {
    const Transform* mage = player.Get();
    if (!mage || !(scale > 0)) return;
    Transform& ground = GetTransform();
    const Vec3 mageAt = mage->Position();
    const Vec3 groundAt = ground.Position();
    // Halves go to the even neighbour (the default rounding mode), so a mage exactly
    // on a tile edge does not make the ground hop back and forth.
    const float dx = std::nearbyint((mageAt.x - groundAt.x) / scale);
    const float dy = std::nearbyint((mageAt.y - groundAt.y) / scale);
    if (dx == 0 && dy == 0) return;
    // Along the ground's own axes.
    ground.Translate(ground.TransformDirection(Vec3(dx * scale, dy * scale, 0)));
}

}  // namespace rw
