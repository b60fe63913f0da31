/*
 * Turns a ring of child objects about the ability's centre and damages enemies that begin touching
 * it. The first child is the model for the rest: upgrades clone it, then place the other children
 * around the circle by its local height. Without children, creation and upgrades do nothing.
 */
#include "combat/Satellite.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "run/Enemy.hpp"

namespace rw {
namespace {
constexpr float kEvolutionFactor = 1.5f;
}  // namespace

void Satellite::OnCreate() {
    Transform& transform = GetTransform();
    if (transform.ChildCount() == 0) return;
    Transform& first = transform.Child(0);
    if (first.ChildCount() == 0) return;
    if (auto* particles = first.Child(0).Object().GetComponent<ParticleSystem>()) {
        particles->simulationSpace = SimulationSpace::Custom;
        particles->customSpace = transform.Parent();
    }
}

void Satellite::OnUpdate() {
    // Game time: the circle stands still while the run does.
    GetTransform().RotateZ(-rotationalSpeed * GetWorld().Time().DeltaTime());
}

void Satellite::OnTriggerBegin(Collider& other) {
    if (!other.Object().CompareTag("Enemy")) return;
    if (Enemy* enemy = other.Object().GetComponent<Enemy>()) enemy->TakeDamage(damage);
}

void Satellite::Upgrade() {
    Transform& transform = GetTransform();
    if (transform.ChildCount() == 0) return;
    Transform& first = transform.Child(0);
    GetWorld().Instantiate(first.Object(), first.Position(), IdentityRotation(), &transform);
    // Counted after cloning, so the new satellite gets its share of the circle.
    const int n = transform.ChildCount();
    // The loop never moves the first child, so it must sit straight above the centre for even
    // spacing.
    const float radius = transform.Child(0).LocalPosition().y;
    for (int m = 1; m < n; ++m) {
        const Quat rotation = RotationZ(static_cast<float>(m) * 360.0f / static_cast<float>(n));
        Transform& satellite = transform.Child(m);
        satellite.SetLocalRotation(rotation);
        // With four satellites and radius 2, m = 1 turns 90 degrees and lands at (-2, 0).
        satellite.SetLocalPosition(rotation * Vec3(0, 1, 0) * radius);
    }
}

void Satellite::Evolution(int indexEvolution) {
    switch (indexEvolution) {
        case 0:
            Upgrade();
            Upgrade();
            break;
        case 1:
            // Compounds on the current value, so two picks give 2.25 times the speed.
            rotationalSpeed *= kEvolutionFactor;
            break;
        case 2:
            damage *= kEvolutionFactor;
            break;
        default:
            break;
    }
}

}  // namespace rw
