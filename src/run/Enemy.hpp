// Enemy: the base of every enemy. On top of Health it chases the mage, hurts it on contact and
// dies doing so, scales every hit it takes by RunModifiers::DamageModifier, gives experience and
// a kill when killed by damage, slows down while frozen, and after its death effect has played
// resets itself for the spawner's pool (EnemySpawner shows it again). Hit by projectiles and
// abilities through TakeDamage; frozen by Blizzard. Its object is tagged "Enemy", on layer 6.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Material.hpp"
#include "run/Health.hpp"

#include <cstdint>
#include <optional>

namespace rw {

class Collider;
class Rigidbody;
class Transform;

class Enemy : public Health {
public:
    // What every step reads (_speed, _rigidbody, _player and _facing) lies together, in one cache
    // line, which StepLines names.
    // ---- Scene values ------------------------------------------------------------------
    /// Experience handed to the experience bar when killed by damage.
    float _experience = 0;
    /// Damage dealt to the mage on contact.
    float _damage = 0;
    /// Chase speed in world units per second; halved while frozen.
    float _speed = 0;

    // ---- Taken at creation -------------------------------------------------------------
    Ref<Rigidbody> _rigidbody;
    /// The object tagged "Player".
    Ref<Transform> _player;
    /// The resource material "Freezing" (empty when there is none).
    MaterialPtr _materialFreezing;

    // ---- State -------------------------------------------------------------------------
    /// True while frozen.
    bool _freeze = false;
    /// From being shown until the reset after death; the spawner reuses only inactive enemies.
    bool Active = false;

    /// The way FaceThePlayer last mirrored the sprite, so that a frame writes the renderer only
    /// when the enemy passes the mage's x. Forgotten when the enemy is hidden and in a copy, so the
    /// first frame after either writes it again.
    class Facing {
    public:
        Facing() = default;
        Facing(const Facing&) {}
        Facing& operator=(const Facing&) = delete;
        bool Is(bool mirrored) const { return _side == (mirrored ? Side::Mirrored : Side::Plain); }
        void Set(bool mirrored) { _side = mirrored ? Side::Mirrored : Side::Plain; }
        void Forget() { _side = Side::Unknown; }

    private:
        enum class Side : std::uint8_t { Unknown, Plain, Mirrored };
        Side _side = Side::Unknown;
    };
    Facing _facing;

    void OnCreate() override;
    /// Scales the hit by the damage modifier; a dead (hidden) enemy takes no more damage.
    void TakeDamage(float damage) override;
    /// White for 0.1 s of game time, then back to the freezing or the normal look.
    Sequence Flashing() override;
    /// Experience and a kill when killed by damage; leaves the death effect, hides the enemy and
    /// resets it once the effect's duration has passed.
    void Death() override;

    void OnEnable() override;
    void OnDisable() override;
    /// Chases the mage, hidden or not.
    void OnFixedUpdate() override;
    /// Sprites face right: mirrored while the mage is to the left.
    void OnUpdate() override;
    /// Ahead of the chase: the body's lines.
    void FetchAhead() const override;
    /// The common reset: inactive, normal look, full health, death effect back and hidden.
    virtual void Disable();

    /// Half speed and the freezing look for 1 s of game time; a second freeze meanwhile does nothing.
    void Freeze();
    /// Full speed and the normal look again.
    void Defrost();

    /// Touching the mage hurts it and ends the enemy (no experience, no kill).
    void OnCollisionBegin(Collider& other) override;

protected:
    /// The mage as this enemy sees it in a step, with the body that moves it.
    struct Pursuit {
        Rigidbody& body;
        /// From the enemy to the mage, in the plane.
        Vec2 offset;
        float distance;
        /// The unit way to the mage; none on the mage's very spot.
        Vec2 Heading() const { return distance > 0 ? offset / distance : Vec2(0, 0); }
    };
    /// Empty without a mage or a body, when there is nothing to chase or nothing to move.
    std::optional<Pursuit> Pursue() const;
    /// The mage's Health on `other`'s object, when `other` belongs to the mage.
    static Health* PlayerHealth(const Collider& other);
    /// Hurts the mage through its own TakeDamage and dies without reward.
    void HitPlayer(Health& player);
    /// Mirrors the sprite exactly when the enemy stands right of the mage.
    void FaceThePlayer();
    /// The line with what both steps read: _speed, _rigidbody, _player and _facing lie together.
    std::uint8_t StepLines() const override;
};

}  // namespace rw
