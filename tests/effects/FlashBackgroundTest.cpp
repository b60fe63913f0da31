/*
 * Checks the chain from an animation clip through FlashBackground::value to the material's _Slide
 * number, and that Flash rewinds a clip already under way.
 */
#include "effects/FlashBackground.hpp"

#include "platform/ui/Image.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

TEST(FlashBackgroundTest, AnimatedValueReachesTheShaderAndFlashReplaysFromTheStart) {
    RunScene scene;
    GameObject& background = scene.Object("Background");
    background.AddComponent<Image>([](Image& i) { i.material = std::make_shared<Material>("Background"); });
    auto& player = background.AddComponent<AnimationPlayer>();
    FlashBackground& flash = background.AddComponent<FlashBackground>();
    AnimationClip sweep("Sweep", 1);
    sweep.AddCurve(
        AnimationCurve({{0, 0}, {1, 1}}, FieldSetter(Ref<FlashBackground>(flash), &FlashBackground::value)));
    player.AddClip(std::move(sweep));

    flash.Flash();
    scene.Seconds(0.5);
    // The fallback of -1 lies outside the expected band, so a _Slide that was never set fails
    // here.
    const float mid = flash.material->GetFloat("_Slide", -1);
    EXPECT_GT(mid, 0.3f);
    EXPECT_LT(mid, 0.7f);

    flash.Flash();
    // Two frames after a restart the sweep is barely under way; carrying on from the middle would
    // leave it above 0.3.
    scene.Frames(2);
    EXPECT_LT(flash.material->GetFloat("_Slide", -1), 0.1f);
}

}  // namespace
}  // namespace rw::test
