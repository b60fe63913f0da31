// Shaking: the settings of one camera shake, carried by projectiles and abilities as tuning data
// and handed whole to CameraShake. A magnitude of 0 or less means "no shake".
#pragma once

namespace rw {

struct Shaking {
    /// How far the camera strays, in CameraShake units (see CameraShake::unitsPerMagnitude).
    float magnitude = 0;
    /// How fast it wanders: noise cycles per second.
    float roughness = 0;
    /// Seconds to grow from nothing to full strength.
    float fadeInTime = 0;
    /// Seconds to die away after the fade-in.
    float fadeOutTime = 0;
};

}  // namespace rw
