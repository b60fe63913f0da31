#include "combat/Projectile_3.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "run/Health.hpp"

namespace rw {

void Projectile_3::OnStart() {
    EnsureAudioSource();
}

void Projectile_3::OnUpdate() {
    // Game time: the spinner stands still while the run does.
    GetTransform().RotateZ(rotationalSpeed * GetWorld().Time().DeltaTime());
}

void Projectile_3::OnTriggerBegin(Collider& other) {
    if (!other.Object().CompareTag("Enemy")) return;
    if (Health* health = other.Object().GetComponent<Health>()) Attack(*health);
}

}  // namespace rw
