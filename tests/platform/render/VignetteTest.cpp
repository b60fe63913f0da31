// The low-health vignette as a beating band at the border: nothing at full health, a narrow band
// that never hides the view's edges, and a beat that grows with the falloff.
#include "platform/render/Vignette.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace rw {
namespace {

struct Beat {
    float low = 1, high = 0;
};

Beat BeatOver(const Vignette& vignette) {
    Beat beat;
    for (int frame = 0; frame < 120; ++frame) {
        const float alpha = vignette.EdgeAlpha(frame / 60.0);
        beat.low = std::min(beat.low, alpha);
        beat.high = std::max(beat.high, alpha);
    }
    return beat;
}

TEST(Vignette, ABandAtTheBorderThatBeatsHarderAsHealthRunsOut) {
    Vignette vignette;
    EXPECT_EQ(BeatOver(vignette).high, 0);

    vignette.SetFalloff(0.3f);
    const Beat hurt = BeatOver(vignette);
    const float hurtBand = vignette.BandShare();
    vignette.SetFalloff(1);
    const Beat dying = BeatOver(vignette);

    EXPECT_GT(hurt.low, 0);  // the warning is always there
    EXPECT_GT(dying.high, hurt.high);
    EXPECT_GT(dying.high - dying.low, hurt.high - hurt.low);
    EXPECT_GT(dying.high - dying.low, 0.3f);
    // Never a wall: at most an eighth of the shorter side, never fully opaque.
    EXPECT_GT(vignette.BandShare(), hurtBand);
    EXPECT_LE(vignette.BandShare(), 0.125f);
    EXPECT_LE(dying.high, 0.8f);
}

}  // namespace
}  // namespace rw
