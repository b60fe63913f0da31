// The advertisement overlay over the game's own texts: its words follow the language the player
// picks, also while an advertisement is on screen.
#include "app/AdOverlay.hpp"

#include "platform/core/World.hpp"
#include "platform/services/LocalAdsClient.hpp"
#include "platform/services/Localization.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace rw::app {
namespace {

constexpr float kDt = 1.0f / 60;

// Members are built from top to bottom and destroyed in reverse: ads takes the world's reports and
// overlay takes ads, so each must stay below what it uses.
struct OverlayWorld {
    World world;
    Localization& texts = world.Provide(
        std::make_shared<Localization>(std::filesystem::path(RUNEWAKE_SOURCE_DIR) / "data" / "locale"));
    LocalAdsClient ads{world.Reports(),
                       AdUnits::Parse(R"({"interstitial": "unit/i", "rewardedRevival": "unit/r",
                                          "rewardedCoins": "unit/c"})",
                                      "ads.json"),
                       {}};
    AdOverlay overlay{ads};

    OverlayWorld() {
        UiSystem::Install(world);
        world.AddSystem(overlay);
    }
    // Runs before the members are destroyed, so the overlay is unregistered while it and the world
    // both exist. Otherwise the world, which goes last, would outlive a system it was given by
    // reference.
    ~OverlayWorld() { world.RemoveSystem(overlay); }

    /// Loads `ad` (the client loads on its worker) and puts it on screen.
    void Show(FullScreenAd& ad) {
        ad.Load(AdRequest{});
        // The limit is wall-clock time because the worker does not run in frames. Giving up after
        // 5 s turns a load that never finishes into the failed assertion below rather than a hang.
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             !ad.IsLoaded() && std::chrono::steady_clock::now() < until;) {
            world.Frame(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(ad.IsLoaded());
        ad.Show();
        // The overlay is a system of the world, so it gets one frame before a test reads its
        // texts.
        world.Frame(kDt);
    }

    // A missing object gives a text such as "(no AdTitle)", so the comparison fails with the name
    // in its message instead of dereferencing null.
    std::string Says(const char* name) const {
        const GameObject* object = world.FindByName(name);
        return object ? object->GetComponent<Text>()->GetText() : "(no " + std::string(name) + ")";
    }
};

TEST(AdOverlay, SpeaksTheLanguageOfTheMomentEvenWhenItChangesWhileShown) {
    OverlayWorld game;
    auto rewarded = game.ads.CreateRewarded("unit/c");
    game.Show(*rewarded);
    EXPECT_EQ(game.Says("AdTitle"), "Advertisement");
    EXPECT_EQ(game.Says("AdCountdown"), "Reward in 5 s");
    EXPECT_EQ(game.Says("AdCloseLabel"), "Close");

    game.texts.SetLanguage("de");
    // 5 s less 1.5 s leaves about 3.5 s, and the text expected below says 4: the countdown rounds
    // up.
    game.ads.Advance(1.5f);
    game.world.Frame(kDt);
    EXPECT_EQ(game.Says("AdTitle"), "Werbung");
    EXPECT_EQ(game.Says("AdCountdown"), "Belohnung in 4 s");
    EXPECT_EQ(game.Says("AdCloseLabel"), "Schließen");

    ASSERT_TRUE(game.ads.Close());
    game.world.Frame(kDt);
    EXPECT_FALSE(game.overlay.Showing());

    // The next one is built in the language chosen meanwhile.
    auto interstitial = game.ads.CreateInterstitial("unit/i");
    game.Show(*interstitial);
    EXPECT_EQ(game.Says("AdTitle"), "Werbung");
    EXPECT_EQ(game.Says("AdCountdown"), "Endet in 5 s");
}

TEST(AdOverlay, HidesTheWholeGameBehindIt) {
    // A full-screen advertisement covers the game: no panel text may read through it and run
    // into its words.
    OverlayWorld game;
    auto interstitial = game.ads.CreateInterstitial("unit/i");
    game.Show(*interstitial);
    const GameObject* backdrop = game.world.FindByName("AdPanel");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetComponent<Image>()->color.a, 1.0f);
    UiSystem& ui = *UiSystem::Of(game.world);
    // Two portrait sizes of 9:16 and a landscape one, where a backdrop fitted to the portrait
    // shape would leave the sides open.
    for (const Vec2 screen : {Vec2{540, 960}, Vec2{1080, 1920}, Vec2{1280, 720}}) {
        ui.SetScreenSize(screen);
        const auto placement = ui.Place(*backdrop->GetComponent<RectTransform>());
        ASSERT_TRUE(placement);
        const Rect& area = placement->screenRect;
        // The edges may lie beyond the screen but not inside it: at 1280x720 the right edge must
        // reach at least 1280.
        EXPECT_TRUE(area.x <= 0 && area.y <= 0 && area.x + area.width >= screen.x &&
                    area.y + area.height >= screen.y)
            << screen.x << "x" << screen.y << ": covers " << area.x << "," << area.y << " " << area.width
            << "x" << area.height;
    }
}

}  // namespace
}  // namespace rw::app
