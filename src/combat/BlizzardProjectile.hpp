// BlizzardProjectile: one ice projectile of a Blizzard's pool. Activated by its Blizzard at an
// impact point, it leaves the pool, appears `height` above the point and falls straight onto
// it; on landing it freezes and damages every enemy within `radius`, plays the shared impact
// effect and the Blizzard's sound, shakes the camera and goes back to rest in the pool.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/PoolAllocator.hpp"
#include "platform/render/Shaking.hpp"

#include <vector>

namespace rw {

class AudioSource;
class Collider;
class ParticleSystem;
class Transform;

class BlizzardProjectile : public Behaviour {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// Damage dealt to each enemy the impact hits; each projectile has its own.
    float damage = 0;
    /// Falling speed in world units per second.
    float speed = 0;
    /// Impact radius.
    float radius = 0;
    /// How far above its impact point the projectile appears.
    float height = 0;
    /// The impact effect: an object apart from the projectile, shared by the clones of a template.
    Ref<ParticleSystem> effect;
    /// The camera shake of an impact.
    Shaking shaking;

    /// Finds its Blizzard and rests in the pool.
    void OnCreate() override;
    /// Activated: leaves the pool and starts falling onto where it was placed.
    void OnEnable() override;
    /// Falls; lands within one frame's step of the point.
    void OnUpdate() override;

private:
    void Impact();

    /// The Blizzard object it belongs to.
    Ref<Transform> _blizzard;
    /// The Blizzard object's audio source.
    Ref<AudioSource> _audioSource;
    /// The impact point of the current fall.
    Vec2 _targetPosition{0, 0};
    /// Set at impact, so one fall makes one impact.
    bool _locking = false;
    // Query scratch, kept so that an impact allocates nothing; empty between uses.
    PooledVector<Collider*> _hits;
};

}  // namespace rw
