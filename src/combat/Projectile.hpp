// Projectile: the base of every shot of the player's side. It flies straight along its own up
// direction, hits the first enemy it touches, deals its damage through the enemy's TakeDamage,
// shakes the camera, plays a sound on the one source all projectiles share, leaves its effects
// behind and disappears. Variants replace the start step (OnStart), the contact step
// (OnTriggerBegin), Attack or Destroy. Made by the mage (and later by spirits and beam abilities)
// as copies of prototypes.
#pragma once

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/render/Shaking.hpp"

namespace rw {

class AudioSource;
class Health;
class ParticleSystem;

class Projectile : public Behaviour {
public:
    // ---- Scene values of each prototype ------------------------------------------------
    /// World units per second along the up direction.
    float speed = 0;
    /// Hit points of one hit, before the enemy-side modifier.
    float damage = 0;
    /// Lifetime in game seconds; 0 or less: no timed removal.
    float delayedDestruction = 0;
    /// Trail and hit effects on child objects; may be absent. The hit effect waits for Destroy.
    Ref<ParticleSystem> effectTrail;
    Ref<ParticleSystem> effect;
    /// Prototype from which the shared sound source is made.
    Ref<AudioSource> audioSourceTemplate;
    /// Played once at the start and at each hit; may be absent.
    AudioClipPtr spawnSound;
    AudioClipPtr attackSound;
    /// Camera shakes at the start and at each hit; none when the magnitude is 0 or less.
    Shaking startShaking;
    Shaking attackShaking;

    void OnCreate() override;
    /// Start step: timed removal, velocity, start shake, shared source, spawn sound.
    void OnStart() override;
    /// Contact step: the first enemy touched is attacked, then the projectile ends.
    void OnTriggerBegin(Collider& other) override;

    /// Deals this projectile's hit to `health`, with shake and sound.
    virtual void Attack(Health& health);
    /// Ends the projectile: effects detached and left to finish, the object destroyed.
    virtual void Destroy();

protected:
    /// Makes the shared sound source if the loaded scene has none yet.
    void EnsureAudioSource();
    /// Plays `clip` once on the shared source, when both exist.
    static void PlayOnce(const AudioClipPtr& clip);
    /// Detaches an effect's object to stand on its own and destroys it after the effect's duration.
    void Release(ParticleSystem& particles, bool play);

    /// Set by the base contact step once the projectile has hit; false at creation.
    bool collision = false;
    /// The one sound source shared by all projectiles of the loaded scene.
    static inline Ref<AudioSource> audioSource;
};

}  // namespace rw
