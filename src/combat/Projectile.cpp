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
    if (delayedDestruction > 0) world.Destroy(Object(), delayedDestruction);
    // Set once; the physics world flies it on from here.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetVelocity(Vec2(GetTransform().Up()) * speed);
    if (startShaking.magnitude > 0) CameraShake::ShakeOnce(world, startShaking);
    EnsureAudioSource();
    PlayOnce(spawnSound);
}

void Projectile::OnTriggerBegin(Collider& other) {
    // Two enemies touched in one step: only the first report counts.
    if (!other.Object().CompareTag("Enemy") || collision) return;
    collision = true;
    if (Health* health = other.Object().GetComponent<Health>()) Attack(*health);
    Destroy();
}

void Projectile::Attack(Health& health) {
    // The enemy's own version applies the damage modifier; the shot never scales.
    health.TakeDamage(damage);
    if (attackShaking.magnitude > 0) CameraShake::ShakeOnce(GetWorld(), attackShaking);
    PlayOnce(attackSound);
}

void Projectile::Destroy() {
    if (ParticleSystem* trail = effectTrail.Get()) Release(*trail, false);
    if (ParticleSystem* hit = effect.Get()) Release(*hit, true);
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
