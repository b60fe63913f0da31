// Vignette: the screen effect that darkens the edges as the mage loses health. It sits on the
// main camera's object; falloff 0 shows nothing and 1 the strongest edge. The backend draws it
// over the world, under the interface, as a band along the view's border that beats: narrow
// enough that enemies coming in from the edges stay readable, faster and stronger as the
// falloff grows.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace rw {

class World;

class Vignette : public Component {
public:
    /// The colour the edges fade to.
    Color color{0.55f, 0.0f, 0.0f, 1};

    float Falloff() const { return _falloff; }
    /// Clamped to 0..1; a value that is not a number counts as 0.
    void SetFalloff(float falloff);

    /// How far the band reaches in from each edge, as a share of the view's shorter side.
    float BandShare() const;
    /// The band's opacity at its outer edge at `seconds` of real time.
    float EdgeAlpha(double seconds) const;

    /// The vignette on the main camera's object, or null.
    static Vignette* OfMainCamera(const World& world);

private:
    float _falloff = 0;
};

}  // namespace rw
