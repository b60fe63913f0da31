// Blizzard: the sky-strike ability that drops a volley of ice (BlizzardProjectile) onto random
// points of a square round the mage, one projectile every 0.05 s, each cooldown. The projectiles
// are a pool of resting (hidden) children of the ability's object: child 0 is the shared impact
// effect, which the ability itself never touches; child 1, the template, and the children after
// it are the resting projectiles. A falling projectile leaves the children and comes back as the
// last child when it lands; none is ever destroyed. The ability keeps a list of all of them, so an
// upgrade taken while ice is in the air (a level-up stops the run mid-volley) reaches the falling
// ones too and the pool's size never depends on how many were falling. Picked, upgraded and
// evolved by the level-up panel.
#pragma once

#include "platform/core/Handle.hpp"
#include "progression/Ability.hpp"

#include <cstdint>
#include <vector>

namespace rw {

class BlizzardProjectile;
class GameObject;

class Blizzard : public Ability {
public:
    /// Seconds between two projectiles of a volley.
    static constexpr float kDropInterval = 0.05f;
    /// Index of the template among the children.
    static constexpr int kTemplateIndex = 1;

    // ---- Scene values ------------------------------------------------------------------
    /// Seconds between volleys, before FastRecharge::Multiplier.
    float cooldown = 0;
    /// Half the side of the square, centred on the ability, in which impact points lie.
    float radius = 0;
    /// Governs how many projectiles the pool holds (see TopUp).
    std::int32_t numberOfBlizzard = 0;

    /// Takes the template, fills the pool and records the start values.
    void OnCreate() override;
    /// The cooldown timer; a volley when it runs out.
    void OnUpdate() override;

    /// A tenth of the start damage onto every resting projectile; a fifth of the start number
    /// more projectiles (truncated).
    void Upgrade() override;
    /// 0: half the start number more projectiles; 1: a third less cooldown; 2: half the start
    /// damage onto every resting projectile.
    void Evolution(int indexEvolution) override;

private:
    /// Drops every projectile resting when it begins, kDropInterval apart.
    Sequence Volley();
    /// Clones the template until the first child, every projectile (resting or falling) and 1
    /// reach numberOfBlizzard.
    void TopUp();
    /// Adds `amount` to the damage of every projectile, resting or falling.
    void RaiseDamage(float amount);

    /// The projectile template, itself one of the pooled projectiles.
    Ref<GameObject> projectile;
    /// Every projectile of the ability, the template first, wherever it is now.
    std::vector<Ref<BlizzardProjectile>> _projectiles;
    /// The cooldown timer.
    float myTime = 0;
    /// The template's damage at creation.
    float startDamage = 0;
    /// numberOfBlizzard at creation.
    std::int32_t startNumberOfBlizzard = 0;
};

}  // namespace rw
