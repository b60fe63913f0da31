// ParticleSystem: a particle effect (death puffs, trails, hits, heals) that runs headless. It
// emits in bursts and at a rate while playing, ages its particles each frame and lets them die;
// the backend only draws the live ones. Storage is fixed at maxParticles, taken when the effect
// first plays, so steady frames allocate nothing.
//
// Simulation space: Local particles move with the effect's object; World particles stay where
// they were emitted; Custom particles move with `customSpace` (the shield's satellites
// simulated relative to the mage). RenderSystem advances every live effect after the frame's
// behaviours; Advance() is public for tools and tests. An effect with nothing to do (not
// emitting, no particle alive) rests in that walk, not fetched, until it plays or emits again.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/PoolAllocator.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/LiveList.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Sprite.hpp"

#include <cstdint>
#include <vector>

namespace rw {

enum class SimulationSpace : std::uint8_t { Local, World, Custom };

enum class EmitterShape {
    Point,   // every particle starts at the centre
    Circle,  // starts anywhere on a disc of `shapeRadius`
    Cone,    // starts at the centre, heads within `shapeAngle` degrees of the object's up
};

struct ParticleBurst {
    /// Seconds into the cycle.
    float time = 0;
    int count = 1;
};

struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;  // in the simulation space, units per second
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;  // degrees
    Color color;
};

class ParticleSystem : public Component {
    // A particle as each frame moves it; how it looks is kept apart, so the frame's walk over a
    // crowd's death puffs reads half the lines.
    struct Motion {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
    };
    struct Looks {
        float size = 1;
        float rotation = 0;
        Color color;
    };

    // First, what every frame's advance reads, in the rest of the component's first cache line
    // and its second: the frame's walk fetches both ahead of the visit.
    PooledVector<Motion> _motion;  // [0, _alive) live; recycled, as shots carry effects
    int _alive = 0;
    float _time = 0;
    float _emitDebt = 0;  // fractional particles owed by the rate
    bool _emitting = false;
    bool _storedInWorld = false;

public:
    // ---- Configuration ------------------------------------------------------------------
    bool looping = false;
    bool useUnscaledTime = false;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    /// Length of one emission cycle in seconds.
    float duration = 1;
    float rateOverTime = 10;
    int maxParticles = 64;
    /// Acceleration in world units per second squared (in the simulation space's axes).
    Vec3 gravity{0, 0, 0};
    bool playOnEnable = true;
    float startLifetimeMin = 1, startLifetimeMax = 1;
    float startSpeedMin = 1, startSpeedMax = 1;
    float startSizeMin = 0.25f, startSizeMax = 0.25f;
    float startRotationMin = 0, startRotationMax = 0;
    Color startColor = Color::White();
    /// Colour at the end of a particle's life (blended from startColor).
    Color endColor = Color::White().WithAlpha(0);
    /// Size at the end of life as a multiple of the start size.
    float endSizeFactor = 1;
    PooledVector<ParticleBurst> bursts;
    EmitterShape shape = EmitterShape::Cone;
    float shapeRadius = 0;
    float shapeAngle = 25;
    /// The space of SimulationSpace::Custom; when it is gone, particles stay in world space.
    Ref<Transform> customSpace;
    SpritePtr sprite;  // null: soft round dots
    MaterialPtr material;
    int sortingOrder = 0;

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    // ---- Control ------------------------------------------------------------------------
    /// Starts (or restarts) emitting from the beginning of a cycle; live particles go on.
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emitting, or a stopped effect whose particles still live.
    bool IsPlaying() const { return _emitting || _alive > 0; }
    bool IsEmitting() const { return _emitting; }
    /// Emits `count` particles now (limited by the free capacity).
    void Emit(int count);
    /// Advances by `dt` seconds: emits, moves, ages and retires particles.
    void Advance(float dt);
    /// Takes the storage for maxParticles now (Play and Emit take it when they find it missing),
    /// so an effect that will surely play does not allocate in the frame it starts.
    void Reserve();
    /// Seconds into the current cycle.
    float Time() const { return _time; }

    // ---- For the backend ----------------------------------------------------------------
    int ParticleCount() const { return _alive; }
    Particle GetParticle(int index) const;
    /// A particle's position in world space.
    Vec3 WorldPosition(const Particle& particle) const;
    /// Colour and size at the particle's age.
    Color CurrentColor(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;
    std::uint64_t DrawSequence() const { return _slot.Sequence(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    /// The transform particles are stored relative to, or null for world space.
    const Transform* SpaceTransform() const;
    void SpawnOne();
    /// Re-expresses live particles when the simulation space was changed since the last step.
    void FollowSpaceChange();
    /// Back into the frame's walk, when it plays or emits.
    void Wake() { _slot.SetResting(false); }

    PooledVector<Looks> _looks;  // beside _motion, one for one
    Random _random;
    Ref<Transform> _storedSpace;  // whose space the live particles are stored in
    LiveSlot _slot;
};

}  // namespace rw
