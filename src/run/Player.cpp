#include "run/Player.hpp"

#include "platform/anim/AnimationPlayer.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/input/VirtualJoystick.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Vignette.hpp"
#include "platform/services/Vibration.hpp"
#include "run/CameraZoom.hpp"
#include "run/GameController.hpp"
#include "run/RunModifiers.hpp"

#include <cmath>

namespace rw {
namespace {
constexpr float kSentinel = 2147483648.0f;
constexpr std::string_view kInvulnerabilityClip = "Invulnerability";
constexpr float kInvulnerabilitySpeedFactor = 1.5f;
constexpr float kInvulnerabilityAlpha = 0.5f;
constexpr int kHitVibrationMs = 50;
constexpr float kGameOverDelay = 3;
constexpr float kVignetteShare = 0.2f;
}  // namespace

void Player::OnCreate() {
    Health::OnCreate();
    // Room for the thickest crowd in the detection circle, so aiming never grows the list mid-run.
    _inRange.reserve(512);
    World& world = GetWorld();
    _rigidbody = GetComponent<Rigidbody>();
    _animator = GetComponent<Animator>();
    _joystick = world.FindObjectOfType<VirtualJoystick>();
    if (GameObject* indicator = world.FindWithTag("Invulnerability")) {
        _invulnerabilityAnimation = indicator->GetComponent<AnimationPlayer>();
    }
    FindVignette();
}

void Player::FindVignette() {
    _vignette = Vignette::OfMainCamera(GetWorld());
}

void Player::OnUpdate() {
    World& world = GetWorld();
    const VirtualJoystick* joystick = _joystick.Get();
    const Vec2 direction = joystick ? joystick->Direction() : Vec2(0, 0);

    // Any deflection moves at full speed; the deflection only steers.
    const float deflection = glm::length(direction);
    const Vec2 velocity = deflection > 0 ? direction / deflection * Speed : Vec2(0, 0);
    Rigidbody* body = _rigidbody.Get();
    if (body) body->SetVelocity(velocity);

    if (Animator* animator = _animator.Get()) {
        const Vec2 moving = body ? body->Velocity() : velocity;
        animator->SetBool("Run", glm::length(moving) > 0);
    }

    // The existence query runs only once the timer has run out, so an idle mage costs nothing.
    _myTime += world.Time().DeltaTime();
    if (_myTime >= _rateOfFire * RunModifiers::RechargeMultiplier) {
        const PhysicsWorld* physics = world.Service<PhysicsWorld>();
        const Vec3 position = GetTransform().Position();
        if (physics && physics->AnyOverlap(Vec2(position), _detectionRadius, kEnemyMask)) {
            _myTime = 0;
            Shoot();
        }
    }

    // Sprites face right; at rest the last facing stays.
    const float horizontal = joystick ? joystick->Horizontal() : 0.0f;
    if (horizontal != 0) {
        if (SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->flipX = horizontal < 0;
    }

    // A fifth of the way toward the missing share of health each frame.
    if (!_vignette) FindVignette();
    if (Vignette* vignette = _vignette.Get()) {
        const float missing = 1 - Value / _maxHealth;
        const float falloff = vignette->Falloff();
        vignette->SetFalloff(Clamp01(falloff + (missing - falloff) * kVignetteShare));
    }

    RotateHealthbar();
}

void Player::Shoot() {
    const Vec2 target = ClosestEnemy();
    const Vec3 position = GetTransform().Position();

    // The unsigned angle between up and the direction to the target.
    const Vec2 up(0, 1);
    const Vec2 d = target - Vec2(position);
    const double m = std::sqrt(static_cast<double>(glm::dot(up, up)) * glm::dot(d, d));
    float angle = 0;
    if (m >= 1e-15) {
        const double cosine = std::clamp(glm::dot(up, d) / m, -1.0, 1.0);
        angle = static_cast<float>(std::acos(cosine)) * 57.29578f;
    }

    // Counter-clockwise toward a target on the left.
    if (!(target.x < position.x)) angle = -angle;

    if (const GameObject* projectile = _projectile.Get()) {
        GetWorld().Instantiate(*projectile, position, RotationZ(angle));
    }
}

Vec2 Player::ClosestEnemy() {
    Vec2 best(kSentinel, kSentinel);
    const PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>();
    if (!physics) return best;
    const Vec2 position(GetTransform().Position());
    physics->OverlapCircleAll(position, _detectionRadius, kEnemyMask, _inRange);
    float bestDistance = glm::distance(position, best);
    for (const Collider* collider : _inRange) {
        const Vec2 candidate(collider->GetTransform().Position());
        const float distance = glm::distance(position, candidate);
        // Strictly closer: on a tie the collider listed first stays.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    _inRange.clear();
    return best;
}

void Player::Invulnerability(float duration, bool indicator) {
    if (_invulnerability) return;
    StartSequence(InvulnerabilityPeriod(duration, indicator));
}

Sequence Player::InvulnerabilityPeriod(float duration, bool indicator) {
    _invulnerability = true;
    // The clip runs once over exactly the period.
    if (indicator) {
        if (AnimationPlayer* animation = _invulnerabilityAnimation.Get()) {
            animation->SetNormalizedSpeed(kInvulnerabilityClip, 1 / duration);
            animation->Stop();
            animation->Play(kInvulnerabilityClip);
        }
    }
    EnterInvulnerability();
    co_await WaitSeconds{duration};
    LeaveInvulnerability();
}

void Player::EnterInvulnerability() {
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) {
        renderer->color = Color::White().WithAlpha(kInvulnerabilityAlpha);
    }
    _baseSpeed = Speed;
    Speed = _baseSpeed * kInvulnerabilitySpeedFactor;
    Object().SetLayer(_invulnerabilityLayer);
}

void Player::LeaveInvulnerability() {
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->color = Color::White();
    // Back to the base, whatever was picked during the period.
    Speed = _baseSpeed;
    Object().SetLayer(_defaultLayer);
    _invulnerability = false;
}

void Player::SetBaseSpeed(float speed) {
    if (_invulnerability) {
        _baseSpeed = speed;
        Speed = speed * kInvulnerabilitySpeedFactor;
    } else {
        Speed = speed;
    }
}

void Player::TakeDamage(float damage) {
    // The protection of invulnerability is the layer change alone, so it is not tested here.
    if (ShieldCharge != 0) {
        ShieldCharge -= 1;
        return;
    }
    Health::TakeDamage(damage);
    if (AudioSource* sound = _hurtSound.Get()) sound->PlayOneShot();
    if (Vibration* vibration = GetWorld().Service<Vibration>()) vibration->Vibrate(kHitVibrationMs);
}

void Player::Death() {
    CameraZoom::ZoomOut();
    // It stays where the mage fell and is not destroyed: a revival takes it back.
    LeaveDeathEffect();
    // Delayed calls run while the object is hidden.
    Invoke(&Player::GameOver, kGameOverDelay);
    // Hiding stops the flash and any invulnerability period with it.
    Object().SetActive(false);
}

void Player::GameOver() {
    if (GameController* controller = GameController::Instance()) controller->GameOver();
}

void Player::Revival() {
    // A flash cut short by death would leave the sprite white.
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->material = _materialDefault;
    // A period cut short by death would leave the mage fast, see-through and untouchable, and
    // would refuse the revival's own period.
    if (_invulnerability) LeaveInvulnerability();
    Value = _maxHealth;
    UpdateHealthbar();
    if (ParticleSystem* effect = _effectDeath.Get()) {
        Transform& transform = effect->GetTransform();
        transform.SetParent(&GetTransform(), true);
        transform.SetPosition(GetTransform().Position());
        effect->Object().SetActive(false);
    }
    Object().SetActive(true);
}

void Player::Ability() {
    if (ParticleSystem* effect = _abilityEffect.Get()) effect->Play();
}

void Player::HealEffect() {
    if (ParticleSystem* effect = _healEffect.Get()) effect->Play();
}

}  // namespace rw
