#include "run/Enemy_3.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rw {

void Enemy_3::OnEnable() {
    Active = true;
    // Set only here: it flies straight on, and a freeze cannot slow it.
    if (const auto chase = Pursue()) chase->body.SetVelocity(chase->Heading() * _speed);
    FaceThePlayer();
}

void Enemy_3::OnFixedUpdate() {}

void Enemy_3::OnUpdate() {}

void Enemy_3::OnTriggerBegin(Collider& other) {
    if (Health* player = PlayerHealth(other)) HitPlayer(*player);
}

void Enemy_3::OnTriggerEnd(Collider& other) {
    // Hiding the enemy at its death ends the pair too; only a living dasher flies out.
    if (!Object().ActiveInHierarchy()) return;
    const Transform* parent = GetTransform().Parent();
    if (!parent || &other.Object() != &parent->Object()) return;
    // No reset: health, look and freeze stay as they are, and the spawner may send it at once.
    Active = false;
    Object().SetActive(false);
}

}  // namespace rw
