#include "combat/Projectile_4.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "run/Health.hpp"

namespace rw {

void Projectile_4::OnTriggerBegin(Collider& other) {
    // Every enemy it begins to touch is hit; the shot flies on until its timer ends it.
    if (!other.Object().CompareTag("Enemy")) return;
    if (Health* health = other.Object().GetComponent<Health>()) Attack(*health);
}

}  // namespace rw
