/*
 * Drives the revival offer from a fatal hit to its outcome. OfferScene brings the run to the open
 * offer with time stopped; a test then either watches the advertisement, which revives the mage
 * and resumes the run a real second later, or declines, which brings the game-over screen. Extra
 * lives are spent when an offer opens, so their number decides how many deaths lead to an offer
 * before one ends the run. The first two tests check how the panel leans and changes colour toward
 * the pointed choice.
 */
#include "endgame/Revival.hpp"

#include "endgame/EndgameScene.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rw::test {
namespace {

// Recovers the signed angle about the x axis from the half-angle sine and cosine in the
// quaternion; the sign tells which choice the panel leans to.
float LeanDegrees(const Transform& panel) {
    const Quat q = panel.LocalRotation();
    return 2 * std::atan2(q.x, q.w) * kRadToDeg;
}

void ExpectColour(const Color& actual, const Color& expected, float tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

/// The offer on screen after a fatal hit, with its advertisement loaded.
struct OfferScene : EndgameScene {
    // The order matters: the controller takes its lives while Start builds the map, and the loads
    // that FinishLoads completes are requested in Start's first frame. DieAndWait then passes the
    // three seconds before the controller decides.
    explicit OfferScene(int lives) {
        extraLives = lives;
        Start();
        ads.FinishLoads();
        DieAndWait();
    }
    ScriptedAds::Ad& RevivalAdvert() const { return *ads.Find(kRevivalUnit); }
    // Showing must come first, since Watch does nothing for an advertisement that was never shown.
    // Find prefers the newest shown one, so on a second offer this pays the second advertisement
    // and not the first.
    void WatchRevival() {
        ReviveAd().ShowAd();
        ScriptedAds::Watch(RevivalAdvert());
    }
};

TEST(RevivalTest, LeansTowardTheChoiceAndTakesOnItsColourInRealTime) {
    struct Choice {
        float direction;
        float lean;
        Color colour;
    };
    OfferScene scene(1);
    Revival& offer = scene.Offer();
    ASSERT_TRUE(scene.OfferShown());
    ASSERT_EQ(scene.world.Time().TimeScale(), 0);
    Image& image = *offer.GetComponent<Image>();
    // The lean is the direction times the full angle, so 0.5 leans half way, while the colour
    // follows the sign alone: 0.5 already aims at the full revival colour.
    for (const Choice c : {Choice{0.5f, 0.5f * offer.angle, offer.colorRevival},
                           Choice{-1, -offer.angle, offer.colorDeath}, Choice{0, 0, offer.colorDefault}}) {
        SCOPED_TRACE(c.direction);
        offer.OnEnter(c.direction);
        EXPECT_EQ(offer.TargetAngle(), c.lean);
        EXPECT_EQ(offer.TargetColor(), c.colour);
        // Each frame covers a part of the remaining way, so the panel comes ever closer without a
        // fixed arrival time; hence the long wait and the tolerances.
        scene.Seconds(3);
        EXPECT_NEAR(LeanDegrees(*offer.panel), c.lean, 0.01f);
        ExpectColour(image.color, c.colour, 1e-3f);
    }
}

TEST(RevivalTest, EachFrameMovesByLerpTimesRealFrameTime) {
    OfferScene scene(1);
    Revival& offer = scene.Offer();
    Image& image = *offer.GetComponent<Image>();
    // Starts from a known colour so that the result of a single step can be calculated.
    image.color = offer.colorDefault;
    offer.OnEnter(1);
    scene.Frames(1);
    // lerp × one frame of real time: that part of the way, time scale 0 notwithstanding.
    const float part = offer.lerp * EndgameScene::kFrame;
    // Keeps the check meaningful: a tiny step would look like no movement within the tolerances,
    // and a large one like a jump to the target.
    ASSERT_GT(part, 0.01f);
    ASSERT_LT(part, 0.5f);
    ExpectColour(image.color, Lerp(offer.colorDefault, offer.colorRevival, part), 1e-5f);
    EXPECT_NEAR(LeanDegrees(*offer.panel), offer.angle * part, 0.05f);
}

TEST(RevivalTest, WatchedAdvertRevivesAndTheRunGoesOnOneRealSecondLater) {
    OfferScene scene(1);
    // Opening the offer has already used up the life, before the player answers.
    EXPECT_EQ(scene.Controller()._extraLives, 0);
    scene.WatchRevival();

    Player& mage = scene.Mage();
    EXPECT_TRUE(mage.Object().ActiveSelf());
    EXPECT_EQ(mage.Value, mage._maxHealth);
    EXPECT_TRUE(mage._invulnerability);
    // The revival itself takes effect within the reward call, but the animators need a frame to
    // act on their triggers.
    scene.Frames(1);
    EXPECT_TRUE(scene.ZoomAnimator().IsInState("ZoomedIn"));
    EXPECT_TRUE(scene.OfferAnimator().IsInState("Closing"));

    // Stops just before the real second is over, and the 0.1 s below steps just past it.
    scene.Seconds(0.95);
    EXPECT_EQ(scene.world.Time().TimeScale(), 0);
    EXPECT_TRUE(scene.OfferShown());
    scene.Seconds(0.1);
    EXPECT_EQ(scene.world.Time().TimeScale(), 1);
    EXPECT_FALSE(scene.OfferShown());

    // Three seconds of invulnerability counted from the moment the run went on.
    scene.Seconds(2.85);
    EXPECT_TRUE(mage._invulnerability);
    scene.Seconds(0.2);
    EXPECT_FALSE(mage._invulnerability);

    // No life left: the next death ends the run.
    scene.DieAndWait();
    EXPECT_FALSE(scene.OfferShown());
    EXPECT_TRUE(scene.ScreenShown());
}

TEST(RevivalTest, NoExtraLifeMeansNoOffer) {
    OfferScene scene(0);
    EXPECT_FALSE(scene.OfferShown());
    EXPECT_TRUE(scene.ScreenShown());
    EXPECT_EQ(scene.ads.Find(kRevivalUnit)->shows, 0);
}

TEST(RevivalTest, TheSecondOfferHasAnAdvertisementOfItsOwnReadyOnceItHasLoaded) {
    OfferScene scene(2);
    scene.WatchRevival();
    scene.Seconds(1.1);
    ASSERT_TRUE(scene.Mage().Object().ActiveSelf());
    // FinishLoads has not run since this second advertisement was requested, so it is still
    // loading when the next offer opens.
    EXPECT_EQ(scene.ads.Count(kRevivalUnit), 2u);  // the next one was asked for at the show

    // A slow load: the second offer's button waits for it, then works like the first.
    scene.Seconds(3.1);  // past the revival's invulnerability
    scene.DieAndWait();
    ASSERT_TRUE(scene.OfferShown());
    EXPECT_EQ(scene.Controller()._extraLives, 0);
    scene.Frames(1);
    EXPECT_FALSE(scene.ReviveAd()._button->interactable);
    scene.ads.FinishLoads();
    scene.Frames(1);
    EXPECT_TRUE(scene.ReviveAd()._button->interactable);
    scene.WatchRevival();
    scene.Seconds(1.1);
    EXPECT_TRUE(scene.Mage().Object().ActiveSelf());
    EXPECT_EQ(scene.Mage().Value, scene.Mage()._maxHealth);

    // No life left: the next death ends the run.
    scene.Seconds(3.1);
    scene.DieAndWait();
    EXPECT_FALSE(scene.OfferShown());
    EXPECT_TRUE(scene.ScreenShown());
}

TEST(RevivalTest, ADeclinedSecondOfferBringsTheScreenOverTheClosingPanel) {
    OfferScene scene(2);
    scene.WatchRevival();
    scene.Seconds(1.1);
    scene.Seconds(3.1);
    scene.DieAndWait();
    ASSERT_TRUE(scene.OfferShown());
    EXPECT_EQ(scene.Controller()._extraLives, 0);

    // The screen appears within this call, while the offer still has its closing animation to
    // play; both are active together.
    scene.Offer().Death();
    EXPECT_TRUE(scene.ScreenShown());
    EXPECT_TRUE(scene.OfferShown());
    scene.Frames(1);
    EXPECT_TRUE(scene.OfferAnimator().IsInState("Closing"));
    scene.Seconds(2);
    // Unlike after a revival, the panel stays active and time stays stopped, because the run does
    // not go on.
    EXPECT_TRUE(scene.OfferShown());
    EXPECT_EQ(scene.world.Time().TimeScale(), 0);
    EXPECT_EQ(scene.analytics.Events().size(), 1u);
}

// The first answer is final. Each block gives both answers in opposite order and checks that the
// later one changes nothing.
TEST(RevivalTest, ADeclinedOfferCannotReviveNorARevivedOneDecline) {
    {
        OfferScene scene(1);
        scene.Offer().Death();
        scene.WatchRevival();  // the button under the game-over screen, or a late reward
        EXPECT_FALSE(scene.Mage().Object().ActiveSelf());
        EXPECT_EQ(scene.world.Time().TimeScale(), 0);
    }
    {
        OfferScene scene(1);
        scene.WatchRevival();
        scene.Offer().Death();  // tapped while the panel closes
        EXPECT_FALSE(scene.ScreenShown());
        // Lets the revival's real second run out, showing that the late refusal did not keep the
        // run from going on.
        scene.Seconds(1.1);
        EXPECT_EQ(scene.world.Time().TimeScale(), 1);
    }
}

}  // namespace
}  // namespace rw::test
