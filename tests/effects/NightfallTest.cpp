#include "effects/Nightfall.hpp"

#include "platform/services/LocalizedLabel.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

/// A shade, a hidden banner and the behaviour, with the run clock kept by the test: it moves on
/// with game time, as the clock on the HUD does.
struct NightScene : RunScene {
    Image& shade = Object("Shade").AddComponent<Image>([](Image& i) { i.color = {0, 0, 0.2f, 0}; });
    GameObject& bannerObject = BannerObject();
    CanvasGroup& banner = *bannerObject.GetComponent<CanvasGroup>();
    Nightfall& night = Object("Nightfall").AddComponent<Nightfall>([this](Nightfall& n) {
        n._shade = shade;
        n._darkness = 0.4f;
        n._fadeSeconds = 2;
        n._banner = banner;
        n._bannerLabel = *bannerObject.GetComponent<LocalizedLabel>();
        n._nightPhrase = "Night";
        n._dawnPhrase = "Dawn";
        n._bannerSeconds = 3;
    });

    GameObject& BannerObject() {
        GameObject& object = Object("Banner");
        object.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
        object.AddComponent<Text>();
        object.AddComponent<LocalizedLabel>();
        object.SetActive(false);
        return object;
    }

    /// Game seconds of frames, the clock moving with them.
    void Play(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
            Score::Time += kFrame * world.Time().TimeScale();
            Frames(1);
        }
    }
    const std::string& BannerPhrase() const { return bannerObject.GetComponent<LocalizedLabel>()->Name(); }
};

TEST(NightfallTest, NightShadesTheViewEasedInAndAnnouncesItselfThenDawnLiftsIt) {
    NightScene scene;
    Score::Time = 57;
    scene.Play(2.9f);  // still day at 59.9 s
    EXPECT_FALSE(scene.night.IsNight());
    EXPECT_FLOAT_EQ(scene.shade.color.a, 0);
    EXPECT_FALSE(scene.bannerObject.ActiveSelf());

    scene.Play(0.2f);  // night from 60 s
    EXPECT_TRUE(scene.night.IsNight());
    EXPECT_TRUE(scene.bannerObject.ActiveSelf());
    EXPECT_EQ(scene.BannerPhrase(), "Night");
    // The light eases: slow at first, half-way at half the fade, then all the way.
    EXPECT_LT(scene.shade.color.a, 0.4f * 0.1f * 0.5f);
    scene.Play(0.9f);
    EXPECT_NEAR(scene.shade.color.a, 0.2f, 0.03f);
    EXPECT_FLOAT_EQ(scene.banner.alpha, 1);  // the banner in full between its fades
    scene.Play(1.2f);
    EXPECT_FLOAT_EQ(scene.shade.color.a, 0.4f);
    scene.Play(1.0f);  // 3 s after nightfall the banner has gone; the night stays dark
    EXPECT_FALSE(scene.bannerObject.ActiveSelf());
    EXPECT_FLOAT_EQ(scene.shade.color.a, 0.4f);

    Score::Time = 89.9f;
    scene.Play(0.2f);  // dawn at 90 s
    EXPECT_FALSE(scene.night.IsNight());
    EXPECT_TRUE(scene.bannerObject.ActiveSelf());
    EXPECT_EQ(scene.BannerPhrase(), "Dawn");
    scene.Play(2.0f);
    EXPECT_FLOAT_EQ(scene.shade.color.a, 0);
}

TEST(NightfallTest, APausedRunHoldsTheLightAndTheBanner) {
    NightScene scene;
    Score::Time = 59.95f;
    scene.Play(1.0f);
    const float shade = scene.shade.color.a;
    const float banner = scene.banner.alpha;
    ASSERT_GT(shade, 0);
    scene.world.SetTimeScale(0);
    scene.Play(5.0f);
    EXPECT_FLOAT_EQ(scene.shade.color.a, shade);
    EXPECT_FLOAT_EQ(scene.banner.alpha, banner);
    EXPECT_TRUE(scene.bannerObject.ActiveSelf());
    scene.world.SetTimeScale(1);
    scene.Play(0.5f);
    EXPECT_GT(scene.shade.color.a, shade);
}

}  // namespace
}  // namespace rw::test
