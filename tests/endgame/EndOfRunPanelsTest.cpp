// The end-of-run screens as content builds them: what the player can press when, the badges
// that tell whether an advertisement is ready, and the offer leaning toward the pointed choice.
#include "content/EndOfRunPanels.hpp"

#include "endgame/EndgameScene.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/services/AdUnits.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace rw::test {
namespace {

// Builds only the content panels on a bare canvas, with no run controller, so a test opens a panel
// by activating it. The reference members are initialised before the constructor body runs, so the
// interface, store and ads client are already in the world when the map is loaded there.
struct PanelsScene : RunScene {
    UiSystem& ui = UiSystem::Install(world);
    MemoryProgressStore& store = Serve<ProgressStore, MemoryProgressStore>();
    ScriptedAds& ads = Serve<AdsClient, ScriptedAds>();
    content::EndOfRunPanels panels;

    PanelsScene() {
        world.Provide<AnalyticsClient>(std::make_shared<RecordingAnalytics>());
        world.Provide(std::make_shared<SpriteLibrary>())
            .LoadDirectory(std::filesystem::path(RUNEWAKE_SOURCE_DIR) / "data" / "sprites");
        // The identifiers are one letter long so that a test can look an advertisement up by it,
        // as in ads.Find("r").
        world.Provide(std::make_shared<AdUnits>(AdUnits::Parse(
            R"({"interstitial": "i", "rewardedRevival": "r", "rewardedCoins": "c"})", "test")));
        // The table starts at map 1, so this single entry makes Map_1 pay plain coins.
        MenuController::_coinMultiplier = {1};
        GameOver::Coins = 0;
        // Runs at each load of Map_1, not just the first. A restart therefore overwrites panels
        // with the newly built ones, and a test that wants to follow the old ones must keep its
        // own Ref.
        world.RegisterScene("Map_1", 1, [this](World& w) {
            MainCamera();
            GameObject& canvas = w.CreateObject("Canvas");
            canvas.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
            canvas.AddComponent<Canvas>();
            panels = content::BuildEndOfRunPanels(w, canvas.GetTransform(), content::MapSettings{});
        });
        world.LoadSceneNow("Map_1");
        Frames(1);
    }
    // Both are statics that outlive the world, so they are reset here to keep one test's coins and
    // multipliers out of the next.
    ~PanelsScene() {
        MenuController::_coinMultiplier.clear();
        GameOver::Coins = 0;
    }

    GameObject& Named(const std::string& name) const { return *world.FindByName(name, true); }
    Button& ButtonNamed(const std::string& name) const { return *Named(name).GetComponent<Button>(); }
    /// The mouse rests over the centre of the element named `name`.
    void Hover(const std::string& name) {
        const auto placement = ui.Place(*Named(name).GetComponent<RectTransform>());
        // A failed ASSERT returns from Hover only. The calling test goes on with the mouse where
        // it was, but the failure is recorded.
        ASSERT_TRUE(placement);
        input.MouseMoved(placement->screenRect.Center());
    }

private:
    // Registers the service under its interface and hands back the concrete type, so that tests
    // can reach the scripting methods. The reference stays valid because the world holds the
    // shared pointer after the local one is gone.
    template <class Interface, class Service>
    Service& Serve() {
        auto service = std::make_shared<Service>();
        world.Provide<Interface>(service);
        return *service;
    }
};

// A turn about the x axis by angle a is stored as x = sin(a/2), w = cos(a/2), so twice the
// arctangent gives the signed angle. For 20 degrees, x = 0.174 and w = 0.985 give back 20.
float Lean(const Transform& t) {
    return 2 * std::atan2(t.LocalRotation().x, t.LocalRotation().w) * kRadToDeg;
}

TEST(EndOfRunPanelsTest, AdvertisedButtonsShowWhetherTheirAdvertisementIsReady) {
    PanelsScene scene;
    scene.panels.revival->SetActive(true);
    scene.Frames(1);
    const Image& badge = *scene.Named("AdBadge").GetComponent<Image>();
    EXPECT_FALSE(scene.ButtonNamed("ReviveButton").interactable);
    EXPECT_EQ(scene.ui.Tap("ReviveButton"), TapResult::NotInteractable);
    EXPECT_EQ(badge.sprite->name, "hourglass");

    // Completes only loads already requested, so it has to follow the frame above. The button and
    // badge then take one more frame to notice.
    scene.ads.FinishLoads();
    scene.Frames(1);
    EXPECT_TRUE(scene.ButtonNamed("ReviveButton").interactable);
    EXPECT_EQ(badge.sprite->name, "icon_ad");
    EXPECT_EQ(scene.ui.Tap("ReviveButton"), TapResult::Pressed);
    EXPECT_EQ(scene.ads.Find("r")->shows, 1);
}

TEST(EndOfRunPanelsTest, OfferLeansTowardThePointedChoiceAsTheFlatInterfaceCanShowIt) {
    PanelsScene scene;
    scene.ads.FinishLoads();
    // Stopped game time, as during a real offer: the lean has to advance on real time to pass.
    scene.world.SetTimeScale(0);
    scene.panels.revival->SetActive(true);
    const Revival& offer = *scene.panels.revival->GetComponent<Revival>();
    const Transform& card = *offer.panel;
    const Transform& revive = scene.Named("ReviveButton").GetTransform();
    const Transform& decline = scene.Named("DeclineButton").GetTransform();

    scene.Hover("ReviveButton");
    scene.Seconds(2);
    EXPECT_EQ(offer.TargetColor(), offer.colorRevival);
    EXPECT_NEAR(Lean(card), offer.angle, 0.1f);
    // A flat canvas cannot show depth, so the lean appears as a shortened height: a card tilted by
    // 20 degrees would be drawn at 0.94 of it.
    EXPECT_NEAR(card.LocalScale().y, std::cos(offer.angle * kDegToRad), 1e-3f);
    EXPECT_GT(revive.LocalScale().x, 1.05f);
    EXPECT_LT(decline.LocalScale().x, 0.95f);

    scene.Hover("DeclineButton");
    scene.Seconds(2);
    EXPECT_EQ(offer.TargetColor(), offer.colorDeath);
    EXPECT_NEAR(Lean(card), -offer.angle, 0.1f);
    EXPECT_GT(decline.LocalScale().x, 1.05f);

    // A point near the corner, away from both buttons, which leaves no choice pointed at.
    scene.input.MouseMoved({2, 2});
    scene.Seconds(2);
    EXPECT_EQ(offer.TargetColor(), offer.colorDefault);
    EXPECT_NEAR(card.LocalScale().y, 1, 1e-3f);
    EXPECT_NEAR(revive.LocalScale().x, 1, 1e-3f);
}

TEST(EndOfRunPanelsTest, GameOverButtonsComeWithTheFirstPayout) {
    PanelsScene scene;
    // Half a coin per second makes this run worth the 15 coins checked below.
    Score::Time = 30;
    scene.world.SetTimeScale(0);
    scene.panels.gameOver->SetActive(true);
    scene.Seconds(1);
    for (const char* name : {"RestartButton", "MenuButton", "DoubleCoinsButton"}) {
        // NotFound, not NotInteractable: before the payout the buttons are not on screen at all.
        EXPECT_EQ(scene.ui.Tap(name), TapResult::NotFound) << name;
    }
    scene.Seconds(1.5);
    EXPECT_EQ(scene.store.Get(StoreKeys::kCoins), 15);
    // No menu scene in this build yet: its button waits, greyed.
    EXPECT_EQ(scene.ui.Tap("MenuButton"), TapResult::NotInteractable);
    // Taken before the tap, because the reload replaces scene.panels. The Ref turns false once its
    // object is destroyed, which proves that the old map is gone.
    const Ref<GameObject> shown = scene.panels.gameOver;
    EXPECT_EQ(scene.ui.Tap("RestartButton"), TapResult::Pressed);
    scene.Frames(1);
    EXPECT_FALSE(shown);  // the map was loaded again
    EXPECT_EQ(scene.world.Time().TimeScale(), 1);
}

}  // namespace
}  // namespace rw::test
