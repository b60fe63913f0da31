#include "run/Pause.hpp"

#include "platform/services/Localization.hpp"
#include "platform/services/TempDir.hpp"
#include "platform/ui/Text.hpp"
#include "run/GameController.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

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
            animator.timeMode = TimeMode::Unscaled;
        });
        // The panel is hidden until opened; a behaviour on it is created at its first showing.
        panel.SetActive(false);
        GameObject& holder = placement == Placement::OnPanel ? panel : Object("Hud");
        pause = &holder.AddComponent<Pause>([&](Pause& p) {
            p._tokenEnemiesKilled = {kills, "Pause_Kills", "kills", {}};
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
        const double gameTime = scene.world.Time().Now();

        scene.pause->Close();
        scene.Seconds(0.96);
        EXPECT_TRUE(scene.panel.GetComponent<Animator>()->IsInState("Closing"));
        EXPECT_TRUE(scene.panel.ActiveSelf());
        EXPECT_EQ(scene.Scale(), 0);
        EXPECT_EQ(scene.world.Time().Now(), gameTime);

        scene.Seconds(0.06);
        EXPECT_FALSE(scene.panel.ActiveSelf());
        EXPECT_EQ(scene.Scale(), 1);
    }
}

TEST(PauseTest, CloseGivesBackTheTimeScaleFoundAtOpening) {
    // 0: another panel (level-up, revival, game over) had stopped the run before the pause.
    for (const float before : {1.0f, 0.0f}) {
        SCOPED_TRACE(before);
        PauseScene scene;
        scene.world.SetTimeScale(before);
        scene.pause->Open();
        scene.pause->Open();  // a second open must not take the pause's own 0 as the run's
        scene.pause->Close();
        scene.Seconds(1.1);
        EXPECT_FALSE(scene.panel.ActiveSelf());
        EXPECT_EQ(scene.Scale(), before);
    }
}

TEST(PauseTest, GivingUpShowsTheEndOneRealPlusThreeGameSecondsLaterAndSpendsNoLife) {
    PauseScene scene;
    scene.pause->Open();
    scene.pause->GiveUp();
    EXPECT_FALSE(scene.mage.Object().ActiveSelf());

    scene.Seconds(1.02);
    EXPECT_EQ(scene.Scale(), 1);
    EXPECT_FALSE(scene.panel.ActiveSelf());
    scene.Seconds(2.9);
    EXPECT_FALSE(scene.gameOver.ActiveSelf());
    scene.Seconds(0.2);
    EXPECT_TRUE(scene.gameOver.ActiveSelf());
    EXPECT_EQ(scene.Scale(), 0);
    EXPECT_EQ(scene.controller._extraLives, 1);
}

TEST(PauseTest, GivingUpWithTheMageAlreadyDeadOnlyCloses) {
    PauseScene scene;
    scene.mage.Object().SetActive(false);
    scene.pause->Open();
    scene.pause->GiveUp();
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
    scene.world.SetApplicationPaused(true);
    scene.Seconds(2);
    EXPECT_TRUE(scene.panel.ActiveSelf());
    EXPECT_EQ(scene.Scale(), 0);

    scene.pause->Close();
    scene.Seconds(1.1);
    EXPECT_FALSE(scene.panel.ActiveSelf());
    EXPECT_EQ(scene.Scale(), 1);
}

}  // namespace
}  // namespace rw::test
