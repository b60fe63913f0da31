/*
 * Takes one pooled bolt through its strikes. The line's shape is built at creation; each
 * activation then detaches the bolt and its effect, restarts the fade clock and schedules two
 * separate returns. The bolt goes back to its pool and the effect back to the bolt on their own
 * timers, so either may come first.
 */
#include "combat/ThunderstormProjectile.hpp"

#include "platform/core/World.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"

#include <algorithm>

namespace rw {

void ThunderstormProjectile::OnCreate() {
    Transform& transform = GetTransform();
    Object().SetActive(false);
    // Taken while the bolt is still a pool child: OnEnable detaches it, and DisableThunderstorm
    // needs this to return it.
    _parent = transform.Parent();
    if (transform.ChildCount() > 0) _particle = transform.Child(0).Object().GetComponent<ParticleSystem>();
    _lineRenderer = GetComponent<LineRenderer>();
    // Made once: the bolt shows this shape at every strike.
    LineRenderer* line = _lineRenderer.Get();
    if (!line) return;
    const int breaks = std::max(0, _numberOfBreaks);
    line->SetPositionCount(breaks + 2);
    Random& random = GetWorld().GetRandom();
    for (int i = 0; i < breaks; ++i) {
        const float s = random.Range(-_scatter, _scatter);
        // With 3 breaks and a _height of 9 the points lie at 9, 7 and 5, then 3 and 0 below. With
        // no breaks the loop is skipped, so nothing divides by zero.
        const float share = static_cast<float>(breaks - i) / static_cast<float>(breaks);
        line->SetPosition(i, Vec3(s, share * (_height - kStraightHeight) + kStraightHeight, 0));
    }
    line->SetPosition(breaks, Vec3(0, kStraightHeight, 0));
    line->SetPosition(breaks + 1, Vec3(0, 0, 0));
}

void ThunderstormProjectile::OnEnable() {
    Transform& transform = GetTransform();
    transform.SetParent(nullptr, true);
    ParticleSystem* particle = _particle.Get();
    if (particle) {
        Transform& effect = particle->GetTransform();
        effect.SetParent(nullptr, true);
        effect.SetPosition(transform.Position());
        particle->Play();
    }
    _fadeOut = 0;
    // Replaces the faded alpha left by the previous strike at once.
    Fade();
    // Both in game time: a paused run holds the strike where it is.
    Invoke(&ThunderstormProjectile::DisableThunderstorm, kStrikeSeconds);
    if (particle) Invoke(&ThunderstormProjectile::ReturnParticle, particle->duration);
}

void ThunderstormProjectile::OnUpdate() {
    Fade();
}

float ThunderstormProjectile::Alpha(float fadeOut) {
    const float fade = kStrikeSeconds - kOpaqueSeconds;
    // At 0.25 s this gives (0.1 - 0.05) / 0.1 = 0.5.
    return (fade - (std::clamp(fadeOut, kOpaqueSeconds, kStrikeSeconds) - kOpaqueSeconds)) / fade;
}

void ThunderstormProjectile::Fade() {
    _fadeOut += GetWorld().Time().DeltaTime();
    if (LineRenderer* line = _lineRenderer.Get()) {
        const Color colour = Color::White().WithAlpha(Alpha(_fadeOut));
        line->startColor = colour;
        line->endColor = colour;
    }
}

void ThunderstormProjectile::DisableThunderstorm() {
    Object().SetActive(false);
    if (Transform* parent = _parent.Get()) GetTransform().SetParent(parent, true);
}

void ThunderstormProjectile::ReturnParticle() {
    if (ParticleSystem* particle = _particle.Get()) particle->GetTransform().SetParent(&GetTransform(), true);
}

}  // namespace rw
