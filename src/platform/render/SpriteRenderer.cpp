/*
 * Works out from the clock which frame to draw, and enters or leaves the render list as the
 * component is switched on and off.
 */
#include "platform/render/SpriteRenderer.hpp"

#include "platform/core/World.hpp"
#include "platform/render/RenderSystem.hpp"

#include <algorithm>
#include <cmath>

namespace rw {

int SpriteRenderer::ShownFrame() const {
    // The negated comparison also turns away NaN.
    if (flipbook.empty() || !(flipbookFps > 0) || !std::isfinite(flipbookFps)) return frame;
    const double steps = std::floor((GetWorld().Time().Now() - _flipbookStart) * flipbookFps);
    const double count = static_cast<double>(flipbook.size());
    // At 8 fps, 0.7 s after enabling, floor(5.6) gives 5 steps; in a cycle of 4 that is index 5
    // mod 4 = 1.
    const double index = std::fmod(std::max(steps, 0.0), count);
    return flipbook[std::min(static_cast<std::size_t>(index), flipbook.size() - 1)];
}

PixelRect SpriteRenderer::CurrentFrame() const {
    return sprite ? sprite->Frame(ShownFrame()) : PixelRect{};
}

void SpriteRenderer::OnEnable() {
    _flipbookStart = GetWorld().Time().Now();
    if (auto* system = RenderSystem::Of(GetWorld())) system->Sprites().Join(*this, _slot);
}

void SpriteRenderer::OnDisable() {
    _slot.Leave();
}

}  // namespace rw
