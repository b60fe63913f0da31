/*
 * Moves an object around a rest position by summing fading noise from a fixed pool of shakes.
 * Shake fills a pool entry, Advance ages the entries and rebuilds the offset, and Place writes
 * rest plus offset to the transform. While nothing plays, Advance leaves the transform alone, so
 * the rest position is read afresh when the first shake starts. The static functions locate a
 * helper for callers that hold only a world.
 */
#include "platform/render/CameraShake.hpp"

#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/render/RenderSystem.hpp"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

/// Gradient in [-1, 1] at lattice point `i`.
float Gradient(std::uint32_t seed, int i) {
    // The seed is spread by a large odd multiplier before the lattice index is added, so
    // neighbouring seeds do not read shifted copies of one sequence. The low 16 bits, 0 to 65535,
    // then map onto -1 to 1.
    const std::uint32_t h = Hash(seed * 0x9e3779b9u + static_cast<std::uint32_t>(i));
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

/// Smooth one-dimensional gradient noise, roughly in [-1, 1], zero at whole numbers.
float Noise(std::uint32_t seed, float x) {
    const float cell = std::floor(x);
    const float f = x - cell;
    const int i = static_cast<int>(cell);
    const float a = Gradient(seed, i) * f;
    const float b = Gradient(seed, i + 1) * (f - 1);
    // This curve runs from 0 to 1 with zero slope at both ends, so the noise has no kinks where
    // cells meet.
    const float fade = f * f * f * (f * (f * 6 - 15) + 10);
    // Opposed gradients of 1 and -1 blend to 0.5 at mid-cell; doubling brings that peak to 1.
    return (a + (b - a) * fade) * 2;
}

}  // namespace

void CameraShake::OnCreate() {
    // A rest position already set by Shake or SetRestPosition is kept.
    if (!_restTaken) _rest = GetTransform().Position();
    _restTaken = true;
}

void CameraShake::OnEnable() {
    if (auto* system = RenderSystem::Of(GetWorld())) system->Shakes().Join(*this, _slot);
}

void CameraShake::OnDisable() {
    _slot.Leave();
}

float CameraShake::Strength(const Playing& shake) {
    const float in = shake.settings.fadeInTime;
    const float out = shake.settings.fadeOutTime;
    const float t = shake.time;
    // The strict comparisons also guard the divisions: a fade time of 0 makes its branch
    // unreachable. With in = 0.1 and out = 0.4, t = 0.3 gives 1 - 0.2 / 0.4 = 0.5.
    if (t < in) return t / in;
    if (t < in + out) return 1 - (t - in) / out;
    return 0;
}

int CameraShake::PlayingCount() const {
    return static_cast<int>(
        std::count_if(_shakes.begin(), _shakes.end(), [](const Playing& p) { return p.active; }));
}

void CameraShake::Shake(const Shaking& shaking) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(shaking.magnitude > 0) || !std::isfinite(shaking.magnitude)) return;
    Shaking settings = shaking;
    settings.fadeInTime = std::isfinite(settings.fadeInTime) ? std::max(0.0f, settings.fadeInTime) : 0;
    settings.fadeOutTime = std::isfinite(settings.fadeOutTime) ? std::max(0.0f, settings.fadeOutTime) : 0;
    settings.roughness = std::isfinite(settings.roughness) ? std::max(0.0f, settings.roughness) : 0;
    if (settings.fadeInTime + settings.fadeOutTime <= 0) return;  // a shake that lasts no time shows nothing

    // While idle the object stands wherever others put it; that is where the shake centres.
    if (PlayingCount() == 0) _rest = GetTransform().Position();
    _restTaken = true;

    Playing* slot = nullptr;
    for (Playing& p : _shakes) {
        if (!p.active) {
            slot = &p;
            break;
        }
    }
    if (!slot) {
        // Weakness is judged by present strength, not magnitude alone, so a strong shake near its
        // end can be replaced before a mild one at its peak.
        slot = &*std::min_element(_shakes.begin(), _shakes.end(), [](const Playing& a, const Playing& b) {
            return Strength(a) * a.settings.magnitude < Strength(b) * b.settings.magnitude;
        });
    }
    *slot = Playing{settings, 0, _nextSeed, true};
    // Advance uses the seed for x and seed + 1 for y, so a step of 3 keeps successive shakes on
    // separate noise: 1 and 2, then 4 and 5.
    _nextSeed += 3;
}

void CameraShake::StopAll() {
    for (Playing& p : _shakes) p.active = false;
    // Must be cleared before Place, which would otherwise put the object back at its last shaken
    // position.
    _offset = {0, 0, 0};
    Place();
}

void CameraShake::SetRestPosition(const Vec3& position) {
    _rest = position;
    _restTaken = true;
    Place();
}

void CameraShake::Advance(float dt) {
    // Returning here leaves an idle object free to be moved by others instead of pinning it to the
    // old rest position.
    if (PlayingCount() == 0) return;
    Vec3 offset{0, 0, 0};
    for (Playing& p : _shakes) {
        if (!p.active) continue;
        p.time += std::max(0.0f, dt);
        if (p.time >= p.settings.fadeInTime + p.settings.fadeOutTime) {
            p.active = false;
            continue;
        }
        // A random phase per shake, so a shake with no roughness is a steady push, not nothing.
        const float phase = static_cast<float>(Hash(p.seed) % 1000u) * 0.1f + 0.5f;
        const float x = phase + p.time * p.settings.roughness;
        // Magnitude 4 at 0.1 units per magnitude and half strength scales the noise by 0.2 world
        // units.
        const float amount = p.settings.magnitude * unitsPerMagnitude * Strength(p);
        offset.x += Noise(p.seed, x) * amount;
        offset.y += Noise(p.seed + 1, x) * amount;
    }
    _offset = offset;  // exactly zero once every shake has ended
    Place();
}

void CameraShake::Place() {
    GetTransform().SetPosition(_rest + _offset);
}

CameraShake* CameraShake::Find(const World& world) {
    if (RenderSystem* system = RenderSystem::Of(world)) {
        if (const Camera* camera = system->MainCamera()) {
            // The helper may sit on a parent that carries the camera, so the walk climbs from the
            // camera to the root and the nearest active one wins.
            for (const Transform* t = &camera->GetTransform(); t; t = t->Parent()) {
                if (auto* shake = t->Object().GetComponent<CameraShake>();
                    shake && shake->IsActiveAndEnabled()) {
                    return shake;
                }
            }
        }
        if (CameraShake* live = system->Shakes().Find([](const CameraShake&) { return true; })) return live;
    }
    for (CameraShake* shake : world.FindObjectsOfType<CameraShake>()) {
        if (shake->Enabled()) return shake;
    }
    return nullptr;
}

void CameraShake::ShakeOnce(const World& world, const Shaking& shaking) {
    if (!(shaking.magnitude > 0)) return;
    if (CameraShake* shake = Find(world)) shake->Shake(shaking);
}

}  // namespace rw
