/*
 * Turns a single falloff value into the width and the pulsing opacity of the darkened screen
 * border.
 */
#include "platform/render/Vignette.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/render/Camera.hpp"

#include <algorithm>
#include <cmath>

namespace rw {

void Vignette::SetFalloff(float falloff) {
    // The test comes before the clamp, so an infinite value also gives 0, not 1.
    _falloff = std::isfinite(falloff) ? Clamp01(falloff) : 0;
}

float Vignette::BandShare() const {
    return 0.04f + 0.08f * _falloff;
}

float Vignette::EdgeAlpha(double seconds) const {
    if (_falloff <= 0) return 0;
    // A heartbeat: about one a second when hurt a little, two when nearly dead.
    const double rate = 1.0 + 1.0 * _falloff;
    const float beat = 0.5f + 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * rate * seconds));
    // At falloff 0.5 the result swings between 0.2 and 0.3, at 1 between 0.4 and 0.8.
    return std::min(0.8f, _falloff * (0.4f + 0.4f * _falloff * beat));
}

Vignette* Vignette::OfMainCamera(const World& world) {
    Camera* camera = Camera::Main(world);
    return camera ? camera->GetComponent<Vignette>() : nullptr;
}

}  // namespace rw
