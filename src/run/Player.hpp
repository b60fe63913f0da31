// Player: the mage the user steers. On top of Health it moves with the virtual joystick, fires
// its projectile at the closest enemy in range, takes timed invulnerability, lets shield charges
// absorb whole hits, vibrates when hit, darkens the screen edges as health is lost, and dies and
// revives. Called by the level-up panel and abilities (Invulnerability, Speed, ShieldCharge,
// Ability), pick-ups (HealEffect), enemies (TakeDamage), the pause panel (Death) and the revival
// offer (Revival). Its object is tagged "Player".
#pragma once

#include "platform/core/Math.hpp"
#include "platform/core/PoolAllocator.hpp"
#include "run/Health.hpp"

#include <vector>

namespace rw {

class Animator;
class AudioSource;
class Collider;
class GameObject;
class Rigidbody;
class Vignette;
class VirtualJoystick;

class Player : public Health {
public:
    /// Enemies live on physics layer 6.
    static constexpr unsigned kEnemyMask = 64;

    // ---- Scene values ------------------------------------------------------------------
    /// World units per second at any joystick deflection: BaseSpeed(), times 1.5 while an
    /// invulnerability period runs.
    float Speed = 0;
    /// Seconds between two shots, before RunModifiers::RechargeMultiplier.
    float _rateOfFire = 1;
    /// Enemies within this radius are targeted.
    float _detectionRadius = 0;
    /// Prototype of the shot; it flies along its own up direction.
    Ref<GameObject> _projectile;
    /// Played when a chosen ability is applied.
    Ref<ParticleSystem> _abilityEffect;
    /// Played when a health pick-up is taken.
    Ref<ParticleSystem> _healEffect;
    /// Sounds when a hit costs health (a shield charge takes it silently).
    Ref<AudioSource> _hurtSound;
    /// Physics layer outside and during invulnerability (the latter must not touch enemies).
    int _defaultLayer = 0;
    int _invulnerabilityLayer = 0;

    // ---- Taken at creation -------------------------------------------------------------
    Ref<Rigidbody> _rigidbody;
    Ref<Animator> _animator;
    /// The first joystick of the scene.
    Ref<VirtualJoystick> _joystick;
    /// The animation player of the object tagged "Invulnerability" (clip "Invulnerability").
    Ref<AnimationPlayer> _invulnerabilityAnimation;
    /// The vignette on the main camera (looked up again while missing, so scene order is free).
    Ref<Vignette> _vignette;

    // ---- State -------------------------------------------------------------------------
    /// Fire timer: scaled seconds since the last shot.
    float _myTime = 0;
    /// An invulnerability period runs.
    bool _invulnerability = false;
    /// Each charge absorbs one whole hit.
    int ShieldCharge = 0;

    void OnCreate() override;
    /// Movement, "Run" flag, fire timer, facing, vignette, bar.
    void OnUpdate() override;

    /// Fires a copy of _projectile from the mage's position, turned toward ClosestEnemy().
    void Shoot();
    /// Position of the closest enemy collider within _detectionRadius (the first listed wins a
    /// tie), or (2147483648, 2147483648) when none is in range.
    Vec2 ClosestEnemy();
    /// Starts a period of `duration` game seconds unless one runs: half-transparent, 1.5× speed,
    /// on _invulnerabilityLayer; with `indicator` the indicator clip runs once over the period.
    void Invulnerability(float duration, bool indicator);
    /// The speed outside invulnerability, which Haste raises. Setting it during a period keeps
    /// the period's factor on top, so the order of the two never matters.
    float BaseSpeed() const { return _invulnerability ? _baseSpeed : Speed; }
    void SetBaseSpeed(float speed);
    /// A shield charge absorbs the hit; otherwise Health's damage, the hurt sound and a 50 ms
    /// vibration.
    void TakeDamage(float damage) override;
    /// Zooms out, leaves the death effect where the mage stood, hides the mage and has the run
    /// controller decide 3 s of game time later.
    void Death() override;
    /// Full health, default material, death effect back on the mage and hidden, mage shown.
    void Revival();
    void Ability();
    void HealEffect();

private:
    Sequence InvulnerabilityPeriod(float duration, bool indicator);
    void EnterInvulnerability();
    void LeaveInvulnerability();
    void FindVignette();
    /// Target of the delayed call that Death schedules.
    void GameOver();

    /// The speed outside invulnerability while a period runs.
    float _baseSpeed = 0;
    // Query scratch, kept so shooting allocates nothing; empty between uses, so copies share nothing.
    PooledVector<Collider*> _inRange;
};

}  // namespace rw
