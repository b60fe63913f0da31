/*
 * Checks how two reward placements, the revival and the doubled coins, behave against scripted
 * advertisements. A parameterised fixture runs the same four cases on both, through a small table
 * of functions that hides how each is reached, pressed and judged. In those cases the scene starts
 * first, the test decides when loads finish, and only then is a press expected to show anything. A
 * reward is delivered by a scripted watch, and the scene has to run on before its effect is
 * checked. Separate tests cover frame timing, missing unit identifiers, the amount paid and client
 * initialisation.
 */
#include "endgame/CoinsAd.hpp"
#include "endgame/MobAdsInitialize.hpp"
#include "endgame/RevivalAd.hpp"

#include "endgame/EndgameScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

/// One advertised place, as a test drives it: the run brought to where its button shows,
/// the press, and whether its reward has been paid.
struct Place {
    const char* name;
    // Held as a pointer because the early-close test compares its address with that of kCoinsUnit
    // to tell the two places apart.
    const std::string* unitId;
    void (*reach)(EndgameScene&);
    void (*press)(EndgameScene&);
    Ref<Button> (*button)(EndgameScene&);
    // Meaningful only after reach: the mage is also active before it dies, so the revival would
    // read as rewarded too early.
    bool (*rewarded)(EndgameScene&);
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Place& c, std::ostream* out) {
    *out << c.name;
}

const Place kRevival{
    "Revival",
    &kRevivalUnit,
    [](EndgameScene& s) { s.DieAndWait(); },
    [](EndgameScene& s) { s.ReviveAd().ShowAd(); },
    [](EndgameScene& s) { return s.ReviveAd()._button; },
    [](EndgameScene& s) { return s.Mage().Object().ActiveSelf(); },
};

const Place kCoins{
    "Coins",
    &kCoinsUnit,
    [](EndgameScene& s) {
        // A run of 20 stores 10 coins, so the doubled reward adds 20 and the balance that counts
        // as rewarded is 30.
        s.EndRun(20, 0);
        s.Seconds(3.2);
    },
    [](EndgameScene& s) { s.DoubleAd().ShowAd(); },
    [](EndgameScene& s) { return s.DoubleAd()._button; },
    [](EndgameScene& s) { return s.StoredCoins() == 10 + 20; },
};

class RewardedPlace : public ::testing::TestWithParam<Place> {
protected:
    // Starting here requests the loads but leaves them unfinished; each test calls FinishLoads at
    // the moment it needs.
    RewardedPlace() { scene.Start(); }
    ScriptedAds::Ad& Advert() const { return *scene.ads.Find(*GetParam().unitId); }
    void Reach() { GetParam().reach(scene); }
    void Press() { GetParam().press(scene); }
    bool Rewarded() { return GetParam().rewarded(scene); }
    bool ButtonUsable() { return GetParam().button(scene)->interactable; }

    EndgameScene scene;
};

TEST_P(RewardedPlace, LoadsOnceFromTheStartAndAPressBeforeTheLoadIsLost) {
    EXPECT_TRUE(Advert().loadRequested);
    Reach();
    EXPECT_FALSE(ButtonUsable());
    // This press must not be remembered: after the load, one further press has to bring the count
    // to exactly 1.
    Press();
    EXPECT_EQ(Advert().shows, 0);

    scene.ads.FinishLoads();
    scene.Frames(1);
    EXPECT_TRUE(ButtonUsable());
    Press();
    EXPECT_EQ(Advert().shows, 1);
    scene.Frames(1);
    EXPECT_FALSE(ButtonUsable());
    EXPECT_FALSE(Rewarded());
}

TEST_P(RewardedPlace, RewardFromAWorkerThreadIsStillPaid) {
    scene.ads.FinishLoads();
    Reach();
    Press();
    ScriptedAds::Watch(Advert(), /*onWorkerThread=*/true);
    scene.Seconds(1.5);
    EXPECT_TRUE(Rewarded());
}

TEST_P(RewardedPlace, ClosedEarlyPaysNothingAndTheButtonThenDoesNothing) {
    scene.ads.FinishLoads();
    Reach();
    Press();
    scene.Seconds(2);  // closed without a reward
    EXPECT_FALSE(Rewarded());
    // FinishLoads is not called again after the show, so the advertisement the revival requested
    // there cannot make this press count.
    Press();
    EXPECT_EQ(Advert().shows, 1);
    EXPECT_FALSE(ButtonUsable());
    // The revival loads its next advertisement at the show (a later life may need it); the
    // doubled coins are offered once a screen and load nothing more.
    EXPECT_EQ(scene.ads.Count(*GetParam().unitId), GetParam().unitId == &kCoinsUnit ? 1u : 2u);
}

TEST_P(RewardedPlace, DisabledOwnerNoLongerPaysEvenWhenEnabledAgain) {
    scene.ads.FinishLoads();
    Reach();
    Press();
    GameObject& owner = *scene.world.FindByName("Advertisements");
    // The owner is active again by the time the reward arrives, so it is the earlier disabling
    // that must cancel the payment, not the state at delivery.
    owner.SetActive(false);
    owner.SetActive(true);
    ScriptedAds::Watch(Advert());
    scene.Seconds(1.5);
    EXPECT_FALSE(Rewarded());
}

INSTANTIATE_TEST_SUITE_P(Places, RewardedPlace, ::testing::Values(kRevival, kCoins),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RevivalAdTest, RewardFromAWorkerThreadTakesEffectOnTheMainThreadAtTheNextFrame) {
    EndgameScene scene;
    scene.Start();
    scene.ads.FinishLoads();
    scene.DieAndWait();
    scene.ReviveAd().ShowAd();
    ScriptedAds::Watch(*scene.ads.Find(kRevivalUnit), /*onWorkerThread=*/true);
    // No frame has run since the watch, so the reward must still be waiting here.
    EXPECT_FALSE(scene.Mage().Object().ActiveSelf());
    scene.Frames(1);
    EXPECT_TRUE(scene.Mage().Object().ActiveSelf());
}

TEST(RewardedAdsTest, PlacesWithoutAUnitIdentifierStayInactiveAndTheRunEndsAsUsual) {
    EndgameScene scene;
    scene.unitsConfigured = false;
    scene.Start();
    scene.ads.FinishLoads();
    scene.DieAndWait();
    // A second round catches a load that might only be requested on death.
    scene.ads.FinishLoads();
    scene.Frames(1);
    EXPECT_EQ(scene.ads.ads.size(), 0u);
    EXPECT_FALSE(scene.ReviveAd()._button->interactable);
    scene.ReviveAd().ShowAd();
    EXPECT_FALSE(scene.Mage().Object().ActiveSelf());

    // Set by hand because this death does not go through EndRun; a time of 4 gives the 2 coins
    // expected below.
    Score::Time = 4;
    scene.Offer().Death();
    scene.Seconds(3.2);
    EXPECT_EQ(scene.StoredCoins(), 2);
    EXPECT_FALSE(scene.DoubleAd()._button->interactable);
    scene.DoubleAd().ShowAd();
    scene.Screen().Restart();
    scene.Frames(1);
    EXPECT_EQ(scene.builds, 2);
}

TEST(CoinsAdTest, OneScreenPaysTheDoubledCoinsOnce) {
    EndgameScene scene;
    scene.Start();
    scene.ads.FinishLoads();
    // 141 is not twice 70: the fraction has to survive until after the doubling, so the bonus
    // cannot be worked out from the stored coins. Both amounts are paid, 211 in all.
    scene.EndRun(125.9f, 40);  // 70 coins, doubled 141
    scene.Seconds(3.2);
    ScriptedAds::Ad& advert = *scene.ads.Find(kCoinsUnit);
    scene.DoubleAd().ShowAd();
    ScriptedAds::Watch(advert);
    scene.Seconds(1.5);
    EXPECT_EQ(scene.StoredCoins(), 70 + 141);
    EXPECT_EQ(scene.CoinsText().GetText(), "+141");

    scene.DoubleAd().ShowAd();
    scene.Seconds(1.5);
    EXPECT_EQ(advert.shows, 1);
    EXPECT_EQ(scene.StoredCoins(), 70 + 141);
}

TEST(MobAdsInitializeTest, InitialisesTheClientWhenCreated) {
    EndgameScene scene;
    GameObject& object = scene.world.CreateObject("Ads");
    // Deactivated before the component is added, so that adding it and waking it can be observed
    // separately.
    object.SetActive(false);
    object.AddComponent<MobAdsInitialize>();
    EXPECT_EQ(scene.ads.initializations, 0);
    object.SetActive(true);
    EXPECT_EQ(scene.ads.initializations, 1);
}

}  // namespace
}  // namespace rw::test
