// The panels that stop a run, in a map as the content builds it from the real data folder: the
// pause panel comes up over the revival offer, and however the two open and close the run ends
// up going on once neither is showing.
#include "content/Content.hpp"

#include "content/ContentScene.hpp"
#include "effects/Direction.hpp"
#include "endgame/EndgameScene.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/AdUnits.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "progression/Ability.hpp"
#include "records/StoreKeys.hpp"
#include "run/Player.hpp"
#include "run/Score.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

struct MapWorld {
    World world;
    std::shared_ptr<MemoryProgressStore> store = std::make_shared<MemoryProgressStore>();
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();

    MapWorld() {
        ProvideGame(world, store);
        world.Provide<AdsClient>(ads);
        world.Provide(std::make_shared<AdUnits>(AdUnits::Parse(
            R"({"interstitial": "i", "rewardedRevival": "r", "rewardedCoins": "c"})", "test")));
        RegisterContent(world, kData);
        world.LoadSceneNow("Map_1");
        world.RunFrames(2);
    }

    UiSystem& Ui() const { return *UiSystem::Of(world); }
    float TimeScale() const { return world.Time().TimeScale(); }
    bool Shown(const std::string& name) const {
        const GameObject* object = world.FindByName(name, true);
        return object && object->ActiveInHierarchy();
    }
    /// Where the interface object `name` lies on the screen (y down).
    Rect ScreenRect(const std::string& name) const {
        const GameObject* object = world.FindByName(name, true);
        return Ui().Place(*object->GetComponent<RectTransform>())->screenRect;
    }
    /// The mage falls; its death delay later the revival offer is up, its advertisement ready.
    void DieToTheOffer(double aliveSeconds = 0) {
        world.RunSeconds(aliveSeconds);
        Player& mage = *world.FindObjectOfType<Player>();
        mage.TakeDamage(mage.Value + 1);
        world.RunSeconds(3.2);
        ads->FinishLoads();
        world.RunFrames(1);
    }
};

TEST(MapPanels, ThePausePanelComesUpOverTheRevivalOfferAndTheRunGoesOnOnceBothAreGone) {
    // When the application goes to the background: while the advertisement plays, or during
    // the offer's closing second after the reward.
    for (const bool duringClosing : {false, true}) {
        SCOPED_TRACE(duringClosing ? "during the closing second" : "while the advertisement plays");
        MapWorld map;
        map.DieToTheOffer();
        ASSERT_TRUE(map.Shown("RevivalPanel"));
        ASSERT_EQ(map.Ui().Tap("ReviveButton"), TapResult::Pressed);
        if (!duringClosing) map.world.SetApplicationPaused(true);
        ScriptedAds::Watch(*map.ads->Find("r"));
        map.world.RunFrames(20);
        if (duringClosing) map.world.SetApplicationPaused(true);
        map.world.RunSeconds(1.5);
        EXPECT_FALSE(map.Shown("RevivalPanel"));
        EXPECT_TRUE(map.Shown("PausePanel"));
        EXPECT_EQ(map.TimeScale(), 0) << "the run must not go on under the pause panel";

        ASSERT_EQ(map.Ui().Tap("ResumeButton"), TapResult::Pressed);
        map.world.RunSeconds(1.2);
        EXPECT_FALSE(map.Shown("PausePanel"));
        EXPECT_EQ(map.TimeScale(), 1);
        const float time = Score::Time;
        map.world.RunSeconds(1);
        EXPECT_GT(Score::Time, time + 0.9f);
    }
}

TEST(MapPanels, APausedBuildOfOneRowLeavesNoRoomForASecondRow) {
    // Screen distances (y down) below the last row shown: to the first figure, and from the
    // figures to the buttons beneath them, by the number of abilities taken.
    struct Gaps {
        float rowToFigures, figuresToButtons;
    };
    auto gaps = [](int abilities) {
        MapWorld map;
        Player& mage = *map.world.FindObjectOfType<Player>();
        for (int i = 0; i < abilities; ++i) {
            GameObject& taken = map.world.CreateObject("Taken" + std::to_string(i), &mage.GetTransform());
            taken.AddComponent<Ability>([](Ability& a) { a.Level = 1; });
        }
        EXPECT_EQ(map.Ui().Tap("PauseButton"), TapResult::Pressed);
        map.world.RunFrames(1);
        // An empty build's note stands in the first row's place.
        const Rect last =
            map.ScreenRect(abilities == 0 ? "BuildRow0" : "BuildSlot" + std::to_string(abilities - 1));
        const Rect health = map.ScreenRect("Health"), resume = map.ScreenRect("ResumeButton");
        return Gaps{health.y - (last.y + last.height), resume.y - (health.y + health.height)};
    };
    const Gaps full = gaps(9);  // both rows
    for (const int abilities : {0, 2, 8}) {
        SCOPED_TRACE(std::to_string(abilities) + " abilities");
        const Gaps one = gaps(abilities);
        EXPECT_NEAR(one.rowToFigures, full.rowToFigures, 1.0f);
        EXPECT_NEAR(one.figuresToButtons, full.figuresToButtons, 1.0f);
    }
}

TEST(MapPanels, APausedBuildOfTwoAbilitiesSitsCentredUnderItsHeading) {
    MapWorld map;
    Player& mage = *map.world.FindObjectOfType<Player>();
    for (const char* title : {"Haste", "Magnet"}) {
        GameObject& taken = map.world.CreateObject(title, &mage.GetTransform());
        taken.AddComponent<Ability>([&](Ability& a) {
            a.Title = title;
            a.Level = 1;
        });
    }
    ASSERT_EQ(map.Ui().Tap("PauseButton"), TapResult::Pressed);
    map.world.RunFrames(1);
    EXPECT_TRUE(map.Shown("BuildSlot1"));
    EXPECT_FALSE(map.Shown("BuildSlot2"));
    const Rect first = map.ScreenRect("BuildSlot0"), second = map.ScreenRect("BuildSlot1"),
               heading = map.ScreenRect("BuildHeading");
    EXPECT_NEAR((first.x + second.x + second.width) / 2, heading.Center().x, 1.0f);
    EXPECT_GT(second.x, first.x + first.width);  // side by side, apart
}

TEST(MapPanels, ResumingThePauseWhileTheOfferIsUpLeavesTheRunStoppedUntilTheRevival) {
    MapWorld map;
    map.DieToTheOffer();
    map.world.SetApplicationPaused(true);
    EXPECT_EQ(map.Ui().Tap("ReviveButton"), TapResult::Covered);
    ASSERT_EQ(map.Ui().Tap("ResumeButton"), TapResult::Pressed);
    map.world.RunSeconds(1.2);
    EXPECT_FALSE(map.Shown("PausePanel"));
    EXPECT_EQ(map.TimeScale(), 0);
    ASSERT_EQ(map.Ui().Tap("ReviveButton"), TapResult::Pressed);
    ScriptedAds::Watch(*map.ads->Find("r"));
    map.world.RunSeconds(1.2);
    EXPECT_EQ(map.TimeScale(), 1);
    EXPECT_FALSE(map.Shown("RevivalPanel"));
}

TEST(MapPanels, KeyRDuringTheWaitBeforeThePayoutReloadsTheMapWithTheRunsCoinsStored) {
    MapWorld map;
    map.DieToTheOffer(10);
    ASSERT_EQ(map.Ui().Tap("DeclineButton"), TapResult::Pressed);
    map.world.RunSeconds(0.5);
    ASSERT_TRUE(map.Shown("GameOverPanel"));
    const float time = Score::Time;
    const int kills = Score::enemiesKilled;
    ASSERT_FALSE(map.store->Has(StoreKeys::kCoins));
    Input::Of(map.world)->KeyDown("R");
    map.world.RunFrames(2);
    EXPECT_FALSE(map.Shown("GameOverPanel"));
    EXPECT_LT(Score::Time, time);  // a fresh run
    EXPECT_EQ(map.store->Get(StoreKeys::kCoins),
              static_cast<std::int32_t>(static_cast<float>(kills) / 5.0f + time * 0.5f));
}

TEST(MapPanels, EachMapGivesTheSpawnedMagesArrowItsTunedDistance) {
    for (const char* scene : {"Map_1", "Map_2", "Map_3"}) {
        SCOPED_TRACE(scene);
        MapWorld map;
        map.world.LoadSceneNow(scene);
        map.world.RunFrames(1);
        const Direction* direction = map.world.FindObjectOfType<Direction>();
        ASSERT_NE(direction, nullptr);
        EXPECT_FLOAT_EQ(direction->_magnitude, 1.1f);
    }
}

TEST(MapPanels, NightfallShadesTheWorldUnderTheInterfaceAndIsNamedByTheBanner) {
    MapWorld map;
    EXPECT_FALSE(map.Shown("NightBanner"));
    Score::Time = 59.9f;
    map.world.RunSeconds(1.5);
    ASSERT_TRUE(map.Shown("NightBanner"));
    EXPECT_EQ(map.world.FindByName("NightBanner")->GetComponent<Text>()->GetText(), "Night falls");
    const GameObject& shade = *map.world.FindByName("NightShade", true);
    EXPECT_GT(shade.GetComponent<Image>()->color.a, 0);
    // Over the ground and the actors, under the clock, the joystick and the panels.
    const Transform& hud = map.world.FindByName("Hud", true)->GetTransform();
    EXPECT_EQ(shade.GetTransform().Parent(), hud.Parent());
    EXPECT_LT(shade.GetTransform().SiblingIndex(), hud.SiblingIndex());
}

}  // namespace
}  // namespace rw::test
