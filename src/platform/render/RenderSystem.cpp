/*
 * Ties the world's frame to its rendering state. Install registers one system both as a service,
 * which Of looks up, and as a world system, whose OnFrameUpdated steps particles and shakes.
 * CollectDrawList reads the renderer lists without changing them, gathers what is visible and
 * sorts it into draw order.
 */
#include "platform/render/RenderSystem.hpp"

#include "platform/core/World.hpp"

#include <algorithm>

namespace rw {

RenderSystem& RenderSystem::Install(World& world) {
    // A repeated call finds the service and returns it, so the effects are not stepped by two
    // systems.
    if (RenderSystem* existing = Of(world)) return *existing;
    RenderSystem& system = world.Provide<RenderSystem>(std::make_shared<RenderSystem>());
    world.AddSystem(system);
    return system;
}

RenderSystem* RenderSystem::Of(const World& world) {
    return world.Service<RenderSystem>();
}

void RenderSystem::OnFrameUpdated(World& world) {
    const float scaled = world.Time().DeltaTime();
    const float unscaled = world.Time().UnscaledDeltaTime();
    _particles.ForEachAwake([&](ParticleSystem& p) { p.Advance(p.useUnscaledTime ? unscaled : scaled); });
    _shakes.ForEach([&](CameraShake& s) { s.Advance(s.useUnscaledTime ? unscaled : scaled); });
}

Camera* RenderSystem::MainCamera() const {
    // A camera tagged MainCamera wins; without one, any camera in the list serves, and null means
    // there is none.
    if (Camera* tagged = _cameras.Find([](const Camera& c) { return c.Object().CompareTag("MainCamera"); })) {
        return tagged;
    }
    return _cameras.Find([](const Camera&) { return true; });
}

void RenderSystem::CollectDrawList(std::vector<DrawItem>& out) const {
    out.clear();
    _sprites.ForEach([&](const SpriteRenderer& s) {
        if (s.Visible())
            out.push_back(
                {&s, nullptr, nullptr, s.sortingOrder, s.GetTransform().Position().z, s.DrawSequence()});
    });
    _lines.ForEach([&](const LineRenderer& l) {
        if (l.Visible())
            out.push_back(
                {nullptr, &l, nullptr, l.sortingOrder, l.GetTransform().Position().z, l.DrawSequence()});
    });
    _particles.ForEach([&](const ParticleSystem& p) {
        if (p.ParticleCount() > 0) {
            out.push_back(
                {nullptr, nullptr, &p, p.sortingOrder, p.GetTransform().Position().z, p.DrawSequence()});
        }
    });
    // std::sort does not keep equal items in order, so the sequence settles ties. Within one
    // sortingOrder, depth 5 comes before depth 2.
    std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

}  // namespace rw
