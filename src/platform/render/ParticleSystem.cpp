/*
 * Simulates a particle effect on the CPU: spawning, ageing, moving and retiring particles, and
 * timing their emission. Live particles fill the first _alive entries of two parallel arrays,
 * _motion for what each step changes and _looks for what is fixed at birth, so an index must mean
 * the same particle in both. Advance first ages what exists and then emits for the elapsed time
 * through Emit and SpawnOne. Positions are kept relative to a remembered space, and
 * FollowSpaceChange converts them whenever the chosen space differs from it.
 */
#include "platform/render/ParticleSystem.hpp"

#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/render/RenderSystem.hpp"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

constexpr int kMaxCapacity = 10000;
// Keeps the emission loop in Advance finite: a cycle of zero length would give steps of zero that
// never use up the remaining time.
constexpr float kMinCycle = 0.01f;

// Each effect draws from its own sequence, so effects never disturb the game's random source.
std::uint64_t NextSeed() {
    static std::uint64_t counter = 0x9e3779b97f4a7c15ull;
    // The increment is odd, so the 64-bit counter passes through every value before a seed
    // repeats.
    counter += 0x9e3779b97f4a7c15ull;
    return counter;
}

Vec3 Direction(float degrees) {
    const float radians = degrees * kDegToRad;
    return {std::cos(radians), std::sin(radians), 0};
}

}  // namespace

ParticleSystem::ParticleSystem() : _random(NextSeed()) {}

// A copy carries over the live particles and the playback state but draws a fresh seed, so its
// later spawns differ from the source's. The live-list slot is left out, so the copy belongs to no
// list until it is enabled. A new field has to be added here by hand, or copies will silently take
// its default.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      _motion(other._motion),
      _alive(other._alive),
      _time(other._time),
      _emitDebt(other._emitDebt),
      _emitting(other._emitting),
      _storedInWorld(other._storedInWorld),
      looping(other.looping),
      useUnscaledTime(other.useUnscaledTime),
      simulationSpace(other.simulationSpace),
      duration(other.duration),
      rateOverTime(other.rateOverTime),
      maxParticles(other.maxParticles),
      gravity(other.gravity),
      playOnEnable(other.playOnEnable),
      startLifetimeMin(other.startLifetimeMin),
      startLifetimeMax(other.startLifetimeMax),
      startSpeedMin(other.startSpeedMin),
      startSpeedMax(other.startSpeedMax),
      startSizeMin(other.startSizeMin),
      startSizeMax(other.startSizeMax),
      startRotationMin(other.startRotationMin),
      startRotationMax(other.startRotationMax),
      startColor(other.startColor),
      endColor(other.endColor),
      endSizeFactor(other.endSizeFactor),
      bursts(other.bursts),
      shape(other.shape),
      shapeRadius(other.shapeRadius),
      shapeAngle(other.shapeAngle),
      customSpace(other.customSpace),
      sprite(other.sprite),
      material(other.material),
      sortingOrder(other.sortingOrder),
      _looks(other._looks),
      _random(NextSeed()),
      _storedSpace(other._storedSpace) {}

// Null stands for world space, which is also the result for Custom when customSpace yields no
// transform.
const Transform* ParticleSystem::SpaceTransform() const {
    switch (simulationSpace) {
        case SimulationSpace::Local:
            return &GetTransform();
        case SimulationSpace::Custom:
            return customSpace.Get();
        case SimulationSpace::World:
            break;
    }
    return nullptr;
}

void ParticleSystem::Reserve() {
    const auto capacity = static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxCapacity));
    if (_motion.size() == capacity) return;
    // Both arrays change size together. Shrinking drops the particles beyond the new capacity, and
    // _alive is cut to match so no index points past the end.
    _motion.resize(capacity);
    _looks.resize(capacity);
    _alive = std::min(_alive, static_cast<int>(capacity));
}

// Restarts the emission cycle without removing particles still alive from an earlier run.
void ParticleSystem::Play() {
    // Advance marks a finished system as resting, and the walk over awake members would pass it
    // over with its new particles unmoved.
    Wake();
    Reserve();
    FollowSpaceChange();
    _emitting = true;
    _time = 0;
    _emitDebt = 0;
}

void ParticleSystem::Stop(bool clear) {
    // Without clear, live particles play out their remaining life, since Advance keeps ageing them
    // after emission ends.
    _emitting = false;
    _time = 0;
    _emitDebt = 0;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    _alive = 0;
}

void ParticleSystem::Emit(int count) {
    if (count > 0) Wake();
    Reserve();
    // Must come before spawning, because SpawnOne writes into the remembered space and mixed
    // spaces in one array could not be told apart.
    FollowSpaceChange();
    // Once the arrays are full the rest of the request is dropped; no live particle is replaced.
    for (int i = 0; i < count && _alive < static_cast<int>(_motion.size()); ++i) SpawnOne();
}

Particle ParticleSystem::GetParticle(int index) const {
    // The index is not checked here; callers must stay within the live particles.
    const Motion& m = _motion[static_cast<std::size_t>(index)];
    const Looks& l = _looks[static_cast<std::size_t>(index)];
    return {m.position, m.velocity, m.age, m.lifetime, l.size, l.rotation, l.color};
}

void ParticleSystem::FollowSpaceChange() {
    const Transform* current = SpaceTransform();
    const bool currentInWorld = current == nullptr;
    // The usual case: the space is the one already stored, so nothing needs converting.
    if (currentInWorld == _storedInWorld && (currentInWorld || _storedSpace.Get() == current)) return;
    const Transform* stored = _storedInWorld ? nullptr : _storedSpace.Get();
    for (int i = 0; i < _alive; ++i) {
        Motion& p = _motion[static_cast<std::size_t>(i)];
        // Each particle goes from the old space to world and from there to the new one, so it
        // stays where it is seen. The remembered space may be replaced only after this loop, which
        // still reads the old transform.
        const Vec3 worldPosition = stored ? stored->TransformPoint(p.position) : p.position;
        const Vec3 worldVelocity = stored ? stored->TransformDirection(p.velocity) : p.velocity;
        p.position = current ? current->InverseTransformPoint(worldPosition) : worldPosition;
        p.velocity = current ? glm::inverse(current->Rotation()) * worldVelocity : worldVelocity;
    }
    _storedInWorld = currentInWorld;
    _storedSpace = current ? Ref<Transform>(const_cast<Transform*>(current)) : Ref<Transform>();
}

void ParticleSystem::SpawnOne() {
    // Start point and heading in the effect's own space.
    Vec3 start{0, 0, 0};
    Vec3 heading{0, 1, 0};
    switch (shape) {
        case EmitterShape::Point:
            heading = Direction(_random.Range(0.0f, 360.0f));
            break;
        case EmitterShape::Circle: {
            const float angle = _random.Range(0.0f, 360.0f);
            // The square root spreads points evenly over the disc. A draw of 0.25 lands at half
            // the radius, and the inner half-radius disc holds just a quarter of the area; without
            // the root, particles would crowd the centre.
            const float distance = shapeRadius * std::sqrt(_random.Value());
            heading = Direction(angle);
            start = heading * distance;
            break;
        }
        case EmitterShape::Cone:
            // 90 degrees is straight up, and shapeAngle opens to either side: 25 gives headings
            // from 65 to 115.
            heading = Direction(90 + _random.Range(-shapeAngle, shapeAngle));
            break;
    }
    // Into the space the particles are kept in.
    const Transform& own = GetTransform();
    const Transform* space = _storedInWorld ? nullptr : _storedSpace.Get();
    Vec3 position = start;
    Vec3 direction = heading;
    // When particles live in the effect's own space, start and heading are already right and both
    // conversions are skipped.
    if (space != &own) {
        const Vec3 worldPosition = own.TransformPoint(start);
        const Vec3 worldDirection = own.TransformDirection(heading);
        position = space ? space->InverseTransformPoint(worldPosition) : worldPosition;
        direction = space ? glm::inverse(space->Rotation()) * worldDirection : worldDirection;
    }
    // Its own life.
    const auto index = static_cast<std::size_t>(_alive++);
    Motion& m = _motion[index];
    m.position = position;
    m.velocity = direction * _random.Range(startSpeedMin, startSpeedMax);
    m.age = 0;
    // The floor keeps age / lifetime in CurrentColor and CurrentSize from dividing by zero.
    m.lifetime = std::max(0.001f, _random.Range(startLifetimeMin, startLifetimeMax));
    Looks& l = _looks[index];
    l.size = _random.Range(startSizeMin, startSizeMax);
    l.rotation = _random.Range(startRotationMin, startRotationMax);
    l.color = startColor;
}

void ParticleSystem::Advance(float dt) {
    // Refuses zero, negative and NaN steps alike.
    if (!(dt > 0)) return;
    FollowSpaceChange();

    // Age, move and retire (swapping the last live particle into the gap).
    for (int i = 0; i < _alive;) {
        const auto index = static_cast<std::size_t>(i);
        Motion& p = _motion[index];
        p.age += dt;
        if (p.age >= p.lifetime) {
            const auto last = static_cast<std::size_t>(--_alive);
            p = _motion[last];
            _looks[index] = _looks[last];
            // The index stays put, because the particle just moved into this entry has not been
            // aged yet.
            continue;
        }
        // Velocity is updated first, so the new speed already counts in this step's movement.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!_emitting) {
        // Until it plays or emits again, nothing here changes: the frame's walk passes it over.
        if (_alive == 0) _slot.SetResting(true);
        return;
    }

    // Emit over the step, cycle by cycle: bursts whose time falls in [time, time + step).
    const float cycle = std::max(duration, kMinCycle);
    // A step may cross the end of a cycle: with a cycle of 1, _time at 0.9 and dt of 0.25, a
    // looping effect covers 0.1, wraps, then covers 0.15. Particles born here start at age 0 and
    // first move on the next Advance.
    float remaining = dt;
    while (remaining > 0 && _emitting) {
        if (_time >= cycle) {  // the duration was shortened since the last step
            _time = 0;
            if (!looping) {
                _emitting = false;
                break;
            }
        }
        const float step = std::min(remaining, cycle - _time);
        const float end = _time + step;
        for (const ParticleBurst& burst : bursts) {
            // The range excludes its end, so a burst falling exactly between two steps fires in
            // the later one and not twice.
            if (burst.time >= _time && burst.time < end) Emit(burst.count);
        }
        // Fractions of a particle carry over between steps: 10 per second over 0.25 s owes 2.5, so
        // 2 appear now and the 0.5 left makes the next such step emit 3.
        _emitDebt += std::max(0.0f, rateOverTime) * step;
        const int owed = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(owed);
        Emit(owed);
        _time = end;
        remaining -= step;
        if (_time >= cycle) {
            if (looping) {
                _time = 0;
            } else {
                _emitting = false;
                _time = 0;
            }
        }
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    // Reads the remembered space, not simulationSpace, because stored positions stay in the old
    // space until FollowSpaceChange has converted them.
    const Transform* space = _storedInWorld ? nullptr : _storedSpace.Get();
    return space ? space->TransformPoint(particle.position) : particle.position;
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
    return Lerp(particle.color, endColor, Clamp01(particle.age / particle.lifetime));
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    const float t = Clamp01(particle.age / particle.lifetime);
    // Size 2 with endSizeFactor 0.5 is 2 * 0.75 = 1.5 at half its life.
    return particle.size * (1 + (endSizeFactor - 1) * t);
}

void ParticleSystem::OnEnable() {
    if (auto* system = RenderSystem::Of(GetWorld())) system->Particles().Join(*this, _slot);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    _slot.Leave();
    // Clears as well as stops, so an effect that is enabled again does not show particles frozen
    // from before.
    Stop(true);
}

}  // namespace rw
