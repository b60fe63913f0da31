#include "run/Health.hpp"

#include "platform/anim/AnimationPlayer.hpp"
#include "platform/core/World.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {
constexpr std::string_view kHealthbarClip = "Healthbar";
constexpr float kFlashSeconds = 0.1f;
constexpr float kDeathEffectSeconds = 5;
}  // namespace

void Health::OnCreate() {
    _spriteRenderer = GetComponent<SpriteRenderer>();
    _materialWhite = GetWorld().GetResources().Share<Material>("White");
    _materialDefault = _spriteRenderer ? _spriteRenderer->material : nullptr;
    _maxHealth = Value;
    // The death effect's particles are taken with their owner, not in the frame it dies in: a
    // crowd of pooled enemies would otherwise grow the memory with each one's first death, frame
    // after frame, long after the crowd has stopped growing.
    if (ParticleSystem* effect = _effectDeath.Get()) effect->Reserve();
}

void Health::OnUpdate() {
    RotateHealthbar();
}

void Health::TakeDamage(float damage) {
    Value -= damage;
    // The fatal hit neither refreshes the bar nor flashes: the owner is gone or hidden next.
    if (Value <= 0) {
        Death();
        return;
    }
    if (_healthbar) UpdateHealthbar();
    StartSequence(Flashing());
}

void Health::Heal(float heal, float percentage) {
    Value = std::clamp(Value + heal + _maxHealth * percentage / 100, 0.0f, std::max(_maxHealth, 0.0f));
    UpdateHealthbar();
}

void Health::UpdateHealthbar() {
    AnimationPlayer* bar = _healthbar.Get();
    if (!bar) return;
    const float fraction = Value / _maxHealth;
    // A maximum of 0 is a scene fault; show an empty bar rather than an undefined frame.
    bar->SetNormalizedTime(kHealthbarClip, std::isnan(fraction) ? 0.0f : Clamp01(fraction));
    bar->SetNormalizedSpeed(kHealthbarClip, 0);
    bar->Play(kHealthbarClip);
}

void Health::RotateHealthbar() {
    AnimationPlayer* bar = _healthbar.Get();
    if (!bar) return;
    const float ownerAngle = GetTransform().EulerAngles().z;
    bar->GetTransform().SetLocalRotation(RotationZ(-ownerAngle));
}

Sequence Health::Flashing() {
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->material = _materialWhite;
    co_await WaitSeconds{kFlashSeconds};
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->material = _materialDefault;
}

void Health::Death() {
    if (ParticleSystem* effect = _effectDeath.Get()) {
        LeaveDeathEffect();
        GetWorld().Destroy(effect->Object(), kDeathEffectSeconds);
    }
    GetWorld().Destroy(Object());
}

void Health::LeaveDeathEffect() {
    ParticleSystem* effect = _effectDeath.Get();
    if (!effect) return;
    GameObject& object = effect->Object();
    object.GetTransform().SetParent(nullptr, true);
    object.SetActive(true);
    // Shown means playing, whether or not the effect starts by itself when shown.
    if (!effect->IsPlaying()) effect->Play();
}

}  // namespace rw
