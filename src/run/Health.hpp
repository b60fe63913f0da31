// Health: the hit points of everything that can be hurt — the mage (Player) and, later, every
// enemy. Holds the points, shows them on an optional health bar kept level however the owner
// turns, flashes the owner's sprite white when hit, heals, and dies. Subclasses replace the
// creation step, TakeDamage, Heal, Flashing and Death; callers always go through the virtuals.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/render/Material.hpp"

namespace rw {

class AnimationPlayer;
class ParticleSystem;
class SpriteRenderer;

class Health : public Behaviour {
public:
    // The renderer comes first: a crowd's frame step then finds it in the component's first
    // cache line, beside the engine's own fields (components start on a line).
    /// The owner's own renderer, taken at creation.
    Ref<SpriteRenderer> _spriteRenderer;
    /// Current hit points; the scene value is the starting health.
    float Value = 0;
    /// Set to Value at creation; raised later by Vitality.
    float _maxHealth = 0;
    /// Death effect, a child object of the owner; may be absent.
    Ref<ParticleSystem> _effectDeath;
    /// Health bar: its clip "Healthbar" runs from an empty bar (start) to a full one (end).
    Ref<AnimationPlayer> _healthbar;
    /// The resource material "White", taken at creation (empty when there is none).
    MaterialPtr _materialWhite;
    /// The renderer's material as found at creation.
    MaterialPtr _materialDefault;

    void OnCreate() override;
    /// A plain owner keeps its bar level each frame.
    void OnUpdate() override;

    /// Removes `damage` hit points; at 0 or below calls Death, else refreshes the bar and flashes.
    virtual void TakeDamage(float damage);
    /// Adds `heal` plus `percentage` percent of _maxHealth, clamped to 0.._maxHealth. Never kills.
    virtual void Heal(float heal, float percentage);
    /// Shows Value / _maxHealth on the bar (clamped to 0..1) and holds it there.
    void UpdateHealthbar();
    /// Turns the bar against the owner's z rotation so it stays level in the world.
    void RotateHealthbar();
    /// The hit flash: white material for 0.1 s of game time.
    virtual Sequence Flashing();
    /// Leaves the death effect behind for 5 s and destroys the owner.
    virtual void Death();

protected:
    /// Moves the death effect out of the owner to stand on its own where it is, and shows it.
    void LeaveDeathEffect();
};

}  // namespace rw
