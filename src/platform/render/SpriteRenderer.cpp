#include "platform/render/SpriteRenderer.hpp"

#include "platform/core/World.hpp"
#include "platform/render/RenderSystem.hpp"

namespace rw {

PixelRect SpriteRenderer::CurrentFrame() const {
    return sprite ? sprite->Frame(frame) : PixelRect{};
}

void SpriteRenderer::OnEnable() {
    if (auto* system = RenderSystem::Of(GetWorld())) system->Sprites().Join(*this, _slot);
}

void SpriteRenderer::OnDisable() {
    _slot.Leave();
}

}  // namespace rw
