/*
 * Checks the pause panel: opening it stops the run and shows the kill count, closing it plays an
 * animation in real time before the run goes on, and giving up leads to the game-over screen.
 * PauseScene wires the panel, its animator, the kill text, the mage and a GameController together,
 * with Pause placed on the panel or on a separate holder. Time is the main subject: closing is
 * measured in real seconds because game time stands still, while the end after giving up also
 * waits for game seconds.
 */
#include "run/Pause.hpp"

#include "platform/services/Localization.hpp"
#include "platform/services/TempDir.hpp"
#include "platform/ui/Text.hpp"
#include "run/GameController.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

// The {kills} placeholder is what the Pause token fills in, so three kills read "Defeated: 3".
std::shared_ptr<Localization> KillsPhrase() {
    TempDir dir;
    WriteFile(dir / "en.json", R"({"Pause_Kills": "Defeated: {kills}"})");
    return std::make_shared<Localization>(dir.Path());
}

/// Where the Pause behaviour sits: on the panel itself, or on an always-shown holder.
enum class Placement { OnPanel, OnHolder };

struct PauseScene : RunScene {
    GameObject& gameOver = Object("GameOver");
    Player& mage = Mage();
    GameController& controller =
        Object("GameController").AddComponent<GameController>([&](GameController& c) {
            c._gameOverPanel = gameOver;
            c._extraLives = 1;
        });
    GameObject& panel = Object("PausePanel");
    Text& kills = Object("Kills", {0, 0}, &panel.GetTransform()).AddComponent<Text>();
    Pause* pause = nullptr;

    // The panel gets its animator while it is active and is hidden before Pause is added, so that
    // on-panel placement covers a behaviour that starts out hidden.
    explicit PauseScene(Placement placement = Placement::OnHolder) {
        world.Provide(KillsPhrase());
        gameOver.SetActive(false);
        panel.AddComponent<Animator>([](Animator& animator) {
            AnimatorController controller;
            controller.AddTrigger("Close");
            const int shown = controller.AddState("Shown", AnimationClip("Shown", 1));
            const int closing = controller.AddState("Closing", AnimationClip("Closing", 1));
            controller.AddTransition(shown, closing).WhenTrigger("Close");
            animator.SetController(std::move(controller));
            // The closing clip has to advance while the time scale is 0, so this animator runs on
            // unscaled time.
            animator.timeMode = TimeMode::Unscaled;
        });
        // The panel is hidden until opened; a behaviour on it is created at its first showing.
        panel.SetActive(false);
        GameObject& holder = placement == Placement::OnPanel ? panel : Object("Hud");
        pause = &holder.AddComponent<Pause>([&](Pause& p) {
            p._tokenEnemiesKilled = {kills, "Pause_Kills", "kills", {}};
            // On the panel itself `_panel` stays unset, and Pause has to work with its own object
            // instead.
            if (placement == Placement::OnHolder) p._panel = panel;
        });
    }

    float Scale() const { return world.Time().TimeScale(); }
};

TEST(PauseTest, OpenShowsTheKillCountOfThatMomentAndStopsTheRun) {
    for (const Placement placement : {Placement::OnPanel, Placement::OnHolder}) {
        SCOPED_TRACE(placement == Placement::OnPanel ? "on the panel" : "on a holder");
        PauseScene scene(placement);
        Score::enemiesKilled = 3;
        scene.pause->Open();
        EXPECT_TRUE(scene.panel.ActiveSelf());
        EXPECT_EQ(scene.Scale(), 0);
        EXPECT_EQ(scene.kills.GetText(), "Defeated: 3");

        // Opened again while shown: the count is refreshed, the run stays stopped.
        Score::EnemyKilled();
        scene.pause->Open();
        EXPECT_EQ(scene.kills.GetText(), "Defeated: 4");
        EXPECT_EQ(scene.Scale(), 0);
    }
}

TEST(PauseTest, CloseKeepsTheRunFrozenForOneRealSecondThenResumesAndHides) {
    for (const Placement placement : {Placement::OnPanel, Placement::OnHolder}) {
        SCOPED_TRACE(placement == Placement::OnPanel ? "on the panel" : "on a holder");
        PauseScene scene(placement);
        scene.pause->Open();
        scene.Frames(3);
        // Taken while stopped; an equal value after 0.96 s of closing proves that no game time
        // leaked through.
        const double gameTime = scene.world.Time().Now();

        scene.pause->Close();
        scene.Seconds(0.96);
        EXPECT_TRUE(scene.panel.GetComponent<Animator>()->IsInState("Closing"));
        EXPECT_TRUE(scene.panel.ActiveSelf());
        EXPECT_EQ(scene.Scale(), 0);
        EXPECT_EQ(scene.world.Time().Now(), gameTime);

        // The two steps add up to 1.02 s, so the panel is seen just before and just after the
        // one-second mark.
        scene.Seconds(0.06);
        EXPECT_FALSE(scene.panel.ActiveSelf());
        EXPECT_EQ(scene.Scale(), 1);
    }
}

/// Another panel that stops the run (level-up, revival offer, game over) while it is shown.
struct HoldingPanel : Behaviour, RunHold {
    // Visibility is the whole rule: hiding the panel releases its hold without any further call.
    bool HoldsRun() const override { return Object().ActiveInHierarchy(); }
};

TEST(PauseTest, CloseLetsTheRunGoOnUnlessAnotherPanelStillHoldsIt) {
    // The time scale at opening plays no part: a 0 left by a panel that has gone since (the
    // revival offer closing under the pause) must not freeze the run for good.
    struct Case {
        float before;
        bool otherShown;
        float after;
    };
    // The middle case is a stale 0 with nobody holding the run, which must end at 1. In the last
    // one the other panel is still shown, so the scale stays 0 after the pause has gone.
    for (const Case& c : {Case{1, false, 1}, Case{0, false, 1}, Case{0, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.before << (c.otherShown ? " under another panel" : ""));
        PauseScene scene;
        GameObject& other = scene.Object("OtherPanel");
        other.AddComponent<HoldingPanel>();
        other.SetActive(c.otherShown);
        scene.world.SetTimeScale(c.before);
        scene.pause->Open();
        // The second opening finds the scale already at 0; that 0 must not be what closing brings
        // back.
        scene.pause->Open();
        scene.pause->Close();
        scene.Seconds(1.1);
        EXPECT_FALSE(scene.panel.ActiveSelf());
        EXPECT_EQ(scene.Scale(), c.after);
    }
}

TEST(PauseTest, GivingUpShowsTheEndOneRealPlusThreeGameSecondsLaterAndSpendsNoLife) {
    PauseScene scene;
    scene.pause->Open();
    scene.pause->GiveUp();
    EXPECT_FALSE(scene.mage.Object().ActiveSelf());

    // The panel closes after one real second, and only then does game time move. 1.02 + 2.9 = 3.92
    // s is still short of the four in total, and another 0.2 s passes them.
    scene.Seconds(1.02);
    EXPECT_EQ(scene.Scale(), 1);
    EXPECT_FALSE(scene.panel.ActiveSelf());
    scene.Seconds(2.9);
    EXPECT_FALSE(scene.gameOver.ActiveSelf());
    scene.Seconds(0.2);
    EXPECT_TRUE(scene.gameOver.ActiveSelf());
    EXPECT_EQ(scene.Scale(), 0);
    // The mage was hidden with health left, so GameOver takes the given-up path and offers no
    // revival, although a life is there.
    EXPECT_EQ(scene.controller._extraLives, 1);
}

TEST(PauseTest, GivingUpWithTheMageAlreadyDeadOnlyCloses) {
    PauseScene scene;
    scene.mage.Object().SetActive(false);
    scene.pause->Open();
    scene.pause->GiveUp();
    // Five seconds are more than the four a real give-up takes, so an end screen on its way would
    // have shown.
    scene.Seconds(5);
    EXPECT_FALSE(scene.panel.ActiveSelf());
    EXPECT_FALSE(scene.gameOver.ActiveSelf());
    EXPECT_EQ(scene.Scale(), 1);
}

TEST(PauseTest, GoingToTheBackgroundOpensThePanel) {
    PauseScene scene;
    Score::enemiesKilled = 7;
    scene.world.SetApplicationPaused(true);
    EXPECT_TRUE(scene.panel.ActiveSelf());
    EXPECT_EQ(scene.Scale(), 0);
    EXPECT_EQ(scene.kills.GetText(), "Defeated: 7");

    // Coming back does not close the panel; the player has to resume the run.
    scene.world.SetApplicationPaused(false);
    scene.Seconds(2);
    EXPECT_TRUE(scene.panel.ActiveSelf());
    EXPECT_EQ(scene.Scale(), 0);
}

TEST(PauseTest, GoingToTheBackgroundWhileClosingKeepsThePanelOpen) {
    PauseScene scene;
    scene.pause->Open();
    scene.pause->Close();
    scene.Seconds(0.5);
    // Halfway through closing, this must cancel the pending hide and resume. The two seconds that
    // follow would otherwise be ample for both.
    scene.world.SetApplicationPaused(true);
    scene.Seconds(2);
    EXPECT_TRUE(scene.panel.ActiveSelf());
    EXPECT_EQ(scene.Scale(), 0);

    // A cancelled close must not block the next one, which takes its full second again.
    scene.pause->Close();
    scene.Seconds(1.1);
    EXPECT_FALSE(scene.panel.ActiveSelf());
    EXPECT_EQ(scene.Scale(), 1);
}

}  // namespace
}  // namespace rw::test
