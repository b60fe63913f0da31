#include "platform/render/Vignette.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/render/Camera.hpp"

#include <cmath>

namespace rw {

void Vignette::SetFalloff(float falloff) {
    _falloff = std::isfinite(falloff) ? Clamp01(falloff) : 0;
}

Vignette* Vignette::OfMainCamera(const World& world) {
    Camera* camera = Camera::Main(world);
    return camera ? camera->GetComponent<Vignette>() : nullptr;
}

}  // namespace rw
