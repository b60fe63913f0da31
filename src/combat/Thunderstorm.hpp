// Thunderstorm: the sky-strike ability that, each cooldown, strikes the enemies nearest to the
// mage within its radius with lightning bolts (ThunderstormProjectile), one bolt per enemy and as
// many enemies as it has bolts, all in one frame; the damage is immediate. The bolts are a pool
// of resting (hidden) children of the ability's object, child 0 being the template; a striking
// bolt leaves the children and comes back as the last child. None is ever destroyed. Picked,
// upgraded and evolved by the level-up panel.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/core/PoolAllocator.hpp"
#include "platform/render/Shaking.hpp"
#include "progression/Ability.hpp"

#include <vector>

namespace rw {

class AudioSource;
class Collider;
class GameObject;

class Thunderstorm : public Ability {
public:
    /// Index of the template among the children.
    static constexpr int kTemplateIndex = 0;

    // ---- Scene values ------------------------------------------------------------------
    /// Damage of each bolt.
    float _damage = 0;
    /// Seconds between volleys, before FastRecharge::Multiplier.
    float _cooldown = 0;
    /// Enemies within this radius of the ability are struck.
    float _radius = 0;
    /// The camera shake of a volley.
    Shaking _shaking;

    /// Takes the template and the audio source, records the start damage.
    void OnCreate() override;
    /// The cooldown timer; a volley when it runs out.
    void OnUpdate() override;

    /// A tenth of the start damage more; one bolt more.
    void Upgrade() override;
    /// 0: two bolts more; 1: a third less cooldown; 2: half the start damage more.
    void Evolution(int indexEvolution) override;

private:
    /// Strikes the nearest enemies in range, one resting bolt each.
    void Volley();
    /// Adds `count` clones of the template to the pool.
    void AddBolts(int count);

    /// The bolt template, itself one of the pooled bolts.
    Ref<GameObject> _projectile;
    /// The ability's own audio source.
    Ref<AudioSource> _audioSource;
    /// The cooldown timer.
    float _myTime = 0;
    /// _damage at creation.
    float _startDamage = 0;
    // Query scratch, kept so that a volley allocates nothing; empty between uses.
    PooledVector<Collider*> _inRange;
};

}  // namespace rw
