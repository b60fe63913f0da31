#include "run/Enemy.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "run/ExperienceReceiver.hpp"
#include "run/RunModifiers.hpp"
#include "run/Score.hpp"

namespace rw {
namespace {
constexpr float kFlashSeconds = 0.1f;
constexpr float kFreezeSeconds = 1;
constexpr float kFreezeSpeedFactor = 0.5f;
}  // namespace

void Enemy::OnCreate() {
    Health::OnCreate();
    World& world = GetWorld();
    _rigidbody = GetComponent<Rigidbody>();
    if (GameObject* player = world.FindWithTag("Player")) _player = player->GetTransform();
    _materialFreezing = world.GetResources().Share<Material>("Freezing");
}

void Enemy::TakeDamage(float damage) {
    // Hidden means dead and waiting for the reset: a second collider of the same enemy inside a
    // blast, or a second beam in the same frame, must not give a second kill.
    if (!Object().ActiveInHierarchy()) return;
    // Together with Health's own loss the enemy loses damage × DamageModifier, and Health's
    // death test sees it all.
    Value -= (RunModifiers::DamageModifier - 1) * damage;
    Health::TakeDamage(damage);
}

Sequence Enemy::Flashing() {
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->material = _materialWhite;
    co_await WaitSeconds{kFlashSeconds};
    // A hit while frozen goes back to the frozen look.
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) {
        renderer->material = _freeze ? _materialFreezing : _materialDefault;
    }
}

void Enemy::Death() {
    // Health above zero means the enemy ran into the mage: no reward.
    if (Value <= 0) {
        if (ExperienceReceiver* receiver = ExperienceReceiver::Current())
            receiver->AddExperience(_experience);
        Score::EnemyKilled();
    }
    const ParticleSystem* effect = _effectDeath.Get();
    const float resetDelay = effect ? effect->duration : 0.0f;
    LeaveDeathEffect();
    Object().SetActive(false);
    // Delayed calls run while the object is hidden.
    Invoke(&Enemy::Disable, resetDelay);
}

void Enemy::OnEnable() {
    Active = true;
}

void Enemy::OnDisable() {
    _facing.Forget();
}

std::optional<Enemy::Pursuit> Enemy::Pursue() const {
    const Transform* player = _player.Get();
    Rigidbody* body = _rigidbody.Get();
    if (!player || !body) return std::nullopt;
    const Vec2 offset = Vec2(player->Position()) - Vec2(GetTransform().Position());
    return Pursuit{*body, offset, glm::length(offset)};
}

void Enemy::OnFixedUpdate() {
    // On the mage's very spot there is no direction to run in, and it stands.
    if (const auto chase = Pursue()) chase->body.SetVelocity(chase->Heading() * _speed);
}

void Enemy::OnUpdate() {
    FaceThePlayer();
}

std::uint8_t Enemy::StepLines() const {
    return LineOf(&_player);
}

void Enemy::FetchAhead() const {
    if (const Rigidbody* body = _rigidbody.Get()) body->FetchVelocityAhead();
}

void Enemy::FaceThePlayer() {
    const Transform* player = _player.Get();
    if (!player) return;
    const bool mirrored = GetTransform().Position().x > player->Position().x;
    // The renderer's line is left alone until the enemy passes the mage's x.
    if (_facing.Is(mirrored)) return;
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) {
        renderer->flipX = mirrored;
        _facing.Set(mirrored);
    }
}

void Enemy::Disable() {
    Active = false;
    // A pending Defrost still runs at its time; the freeze state is left alone.
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->material = _materialDefault;
    Value = _maxHealth;
    Heal(0, 0);
    if (ParticleSystem* effect = _effectDeath.Get()) {
        Transform& transform = effect->GetTransform();
        transform.SetParent(&GetTransform(), true);
        transform.SetPosition(GetTransform().Position());
        effect->Object().SetActive(false);
    }
}

void Enemy::Freeze() {
    // Neither stacks nor lasts longer.
    if (_freeze) return;
    _freeze = true;
    _speed *= kFreezeSpeedFactor;
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->material = _materialFreezing;
    Invoke(&Enemy::Defrost, kFreezeSeconds);
}

void Enemy::Defrost() {
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->material = _materialDefault;
    _freeze = false;
    _speed /= kFreezeSpeedFactor;
}

void Enemy::OnCollisionBegin(Collider& other) {
    if (Health* player = PlayerHealth(other)) HitPlayer(*player);
}

Health* Enemy::PlayerHealth(const Collider& other) {
    const GameObject& object = other.Object();
    return object.CompareTag("Player") ? object.GetComponent<Health>() : nullptr;
}

void Enemy::HitPlayer(Health& player) {
    // A report already queued for an enemy that died in the same step must not hit twice.
    if (!Object().ActiveInHierarchy()) return;
    player.TakeDamage(_damage);
    Death();
}

}  // namespace rw
