#include "combat/Projectile_2.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "run/Health.hpp"

namespace rw {

void Projectile_2::Attack(Health& health) {
    Projectile::Attack(health);
    const PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>();
    if (!physics) return;
    physics->OverlapCircleAll(Vec2(GetTransform().Position()), radius, enemies, _found);
    // Once per collider found: an enemy with two colliders in the blast is hit twice.
    for (const Collider* collider : _found) {
        Health* other = collider->Object().GetComponent<Health>();
        if (other && other != &health) other->TakeDamage(damage);
    }
    _found.clear();
}

}  // namespace rw
