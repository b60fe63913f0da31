// ThunderstormProjectile: one lightning bolt of a Thunderstorm's pool. Activated by its
// Thunderstorm at a struck enemy, it leaves the pool and shows a jagged line from `_height` down
// to the enemy (the same shape at every strike, made once at creation) that stays opaque for
// 0.2 s and fades out by 0.3 s, when the bolt rests again; its particle effect plays where it
// struck and comes back to the bolt once it has played out.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class LineRenderer;
class ParticleSystem;
class Transform;

class ThunderstormProjectile : public Behaviour {
public:
    /// Seconds a strike shows, and the span of its fade at the end.
    static constexpr float kStrikeSeconds = 0.3f;
    static constexpr float kOpaqueSeconds = 0.2f;
    /// Height above the struck point below which the line runs straight down.
    static constexpr float kStraightHeight = 3;

    // ---- Scene values ------------------------------------------------------------------
    /// Largest sideways offset of a break point of the line.
    float _scatter = 0;
    /// Height of the top of the lightning above the struck point.
    float _height = 0;
    /// Number of break points of the line.
    int _numberOfBreaks = 0;

    /// Rests in the pool and draws the bolt's shape once.
    void OnCreate() override;
    /// Activated: leaves the pool, plays the effect where it struck and schedules its end.
    void OnEnable() override;
    /// The fade.
    void OnUpdate() override;

    /// Makes the particle effect a child of the bolt again.
    void ReturnParticle();

    /// The line's alpha `fadeOut` seconds into a strike: 1 until 0.2 s, then linearly to 0 at 0.3 s.
    static float Alpha(float fadeOut);

private:
    /// One step of the fade by this frame's time.
    void Fade();
    /// Ends a strike: the bolt rests in the pool again.
    void DisableThunderstorm();

    /// The Thunderstorm object.
    Ref<Transform> _parent;
    /// The lightning's line, on the bolt's own object.
    Ref<LineRenderer> _lineRenderer;
    /// The particle effect on the bolt's first child.
    Ref<ParticleSystem> _particle;
    /// Seconds since the strike.
    float _fadeOut = 0;
};

}  // namespace rw
