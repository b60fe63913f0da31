// RenderSystem: the world's rendering state in one place. It keeps the live sprite renderers,
// line renderers, particle effects, cameras and shake helpers, advances particles and shakes
// after the frame's behaviours, and hands the backend a draw list in draw order. Content
// installs it once per world; without it the components still hold their state.
#pragma once

#include "platform/core/WorldSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraShake.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/LiveList.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include <vector>

namespace rw {

class World;

class RenderSystem : public WorldSystem {
public:
    /// One thing to draw; exactly one of the pointers is set. Valid until the next frame.
    struct DrawItem {
        const SpriteRenderer* sprite = nullptr;
        const LineRenderer* line = nullptr;
        const ParticleSystem* particles = nullptr;
        int sortingOrder = 0;
        float depth = 0;  // world z; larger is farther
        std::uint64_t sequence = 0;
    };

    /// Provides a RenderSystem to `world` and adds it to the frame (once; later calls return it).
    static RenderSystem& Install(World& world);
    static RenderSystem* Of(const World& world);

    void OnFrameUpdated(World& world) override;

    /// Fills `out` (cleared first) with what is visible, in draw order.
    void CollectDrawList(std::vector<DrawItem>& out) const;

    Camera* MainCamera() const;

    LiveList<SpriteRenderer>& Sprites() { return _sprites; }
    LiveList<LineRenderer>& Lines() { return _lines; }
    LiveList<ParticleSystem>& Particles() { return _particles; }
    LiveList<Camera>& Cameras() { return _cameras; }
    LiveList<CameraShake>& Shakes() { return _shakes; }
    const LiveList<SpriteRenderer>& Sprites() const { return _sprites; }
    const LiveList<LineRenderer>& Lines() const { return _lines; }
    const LiveList<ParticleSystem>& Particles() const { return _particles; }
    const LiveList<Camera>& Cameras() const { return _cameras; }
    const LiveList<CameraShake>& Shakes() const { return _shakes; }

private:
    LiveList<SpriteRenderer> _sprites;
    LiveList<LineRenderer> _lines;
    LiveList<ParticleSystem> _particles;
    LiveList<Camera> _cameras;
    LiveList<CameraShake> _shakes;
};

}  // namespace rw
