/*
 * Toggles a small HUD tree with the T key and compares colours before and after. The first press
 * overwrites each colour and the second brings it back, so the component has to remember the
 * originals in between.
 */
#include "effects/TransparencyChange.hpp"

#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

TEST(TransparencyChangeTest, TTwiceRestoresEveryColourHiddenElementsIncluded) {
    RunScene scene;
    GameObject& hud = scene.Object("Hud");
    Image& icon = hud.AddComponent<Image>([](Image& i) { i.color = {0.2f, 0.4f, 0.6f, 0.8f}; });
    GameObject& label = scene.Object("Label", {0, 0}, &hud.GetTransform());
    Text& text = label.AddComponent<Text>([](Text& t) { t.color = {1, 0.5f, 0, 1}; });
    GameObject& hidden = scene.Object("Hidden", {0, 0}, &hud.GetTransform());
    Image& hiddenImage = hidden.AddComponent<Image>([](Image& i) { i.color = {0, 1, 0, 0.5f}; });
    // Switched off before the component is added, so a search that skips inactive children would
    // miss this image.
    hidden.SetActive(false);
    hud.AddComponent<TransparencyChange>();

    // Red, green and blue are overwritten too, so restoring alpha alone would not bring the
    // colours back.
    const Color invisible{1, 1, 1, 0};
    scene.input.KeyDown("T");
    scene.Frames(1);
    EXPECT_EQ(icon.color, invisible);
    EXPECT_EQ(text.color, invisible);
    EXPECT_EQ(hiddenImage.color, invisible);

    // Held, not pressed again: nothing changes.
    scene.Frames(5);
    EXPECT_EQ(icon.color, invisible);

    // Without the release, the second KeyDown would be no new press.
    scene.input.KeyUp("T");
    scene.input.KeyDown("T");
    scene.Frames(1);
    EXPECT_EQ(icon.color, Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(text.color, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(hiddenImage.color, Color(0, 1, 0, 0.5f));
}

}  // namespace
}  // namespace rw::test
