#include "combat/Projectile.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/CameraShake.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "run/Health.hpp"

namespace rw {

void Projectile::OnCreate() {
    collision = false;
}

void Projectile::OnStart() {
    World& world = GetWorld();
    // 1.
    if (delayedDestruction > 0) world.Destroy(Object(), delayedDestruction);
    // 2. Set once; the physics world flies it on from here.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetVelocity(Vec2(GetTransform().Up()) * speed);
    // 3.
    if (startShaking.magnitude > 0) CameraShake::ShakeOnce(world, startShaking);
    // 4.
    EnsureAudioSource();
    // 5.
    PlayOnce(spawnSound);
}

void Projectile::OnTriggerBegin(Collider& other) {
    // 1. Two enemies touched in one step: only the first report counts.
    if (!other.Object().CompareTag("Enemy") || collision) return;
    // 2.
    collision = true;
    // 3.
    if (Health* health = other.Object().GetComponent<Health>()) Attack(*health);
    // 4.
    Destroy();
}

void Projectile::Attack(Health& health) {
    // 1. The enemy's own version applies the damage modifier; the shot never scales.
    health.TakeDamage(damage);
    // 2.
    if (attackShaking.magnitude > 0) CameraShake::ShakeOnce(GetWorld(), attackShaking);
    // 3.
    PlayOnce(attackSound);
}

void Projectile::Destroy() {
    // 1.
    if (ParticleSystem* trail = effectTrail.Get()) Release(*trail, false);
    // 2.
    if (ParticleSystem* hit = effect.Get()) Release(*hit, true);
    // 3.
    GetWorld().Destroy(Object());
}

void Projectile::EnsureAudioSource() {
    // The source goes with its scene; the first projectile of the next scene makes a new one.
    if (audioSource) return;
    if (const AudioSource* source = audioSourceTemplate.Get()) audioSource = GetWorld().Instantiate(*source);
}

void Projectile::PlayOnce(const AudioClipPtr& clip) {
    if (!clip) return;
    if (AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
}

void Projectile::Release(ParticleSystem& particles, bool play) {
    GameObject& object = particles.Object();
    // It stays where it is, so it finishes in place after the projectile has gone.
    object.GetTransform().SetParent(nullptr, true);
    if (play) particles.Play();
    GetWorld().Destroy(object, particles.duration);
}

}  // namespace rw
