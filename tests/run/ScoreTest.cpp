/*
 * Checks the run clock and kill count, which are statics shared by all tests in the process. The
 * clock tests step a scene frame by frame and compare both the stored time and the HUD text.
 */
#include "run/Score.hpp"

#include "platform/ui/Text.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

TEST(ScoreTest, GetTimeWritesMinutesAndSeconds) {
    const struct {
        // Minutes never roll over into hours: 6000 s is 100 minutes, so the field widens to three
        // digits.
        int seconds;
        const char* shown;
    } cases[] = {
        {0, "00:00"},   {59, "00:59"},   {60, "01:00"},   {599, "09:59"},
        {600, "10:00"}, {3599, "59:59"}, {3600, "60:00"}, {6000, "100:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Score::GetTime(c.seconds), c.shown) << c.seconds;
}

// Members initialise in declaration order, so the mage and the Text exist before Score is added.
struct ClockScene : RunScene {
    Player& mage = Mage();
    GameObject& hud = Object("Clock");
    Text& text = hud.AddComponent<Text>();
    Score& score = hud.AddComponent<Score>();
};

TEST(ScoreTest, CreationStartsANewRun) {
    Score::Time = 75;
    Score::enemiesKilled = 12;
    ClockScene scene;
    EXPECT_EQ(Score::Time, 0);
    EXPECT_EQ(Score::enemiesKilled, 0);
    Score::EnemyKilled();
    Score::EnemyKilled();
    EXPECT_EQ(Score::enemiesKilled, 2);
}

TEST(ScoreTest, ClockRunsOnGameTimeWhileTheMageIsShown) {
    ClockScene scene;
    scene.Frames(60);
    EXPECT_NEAR(Score::Time, 1.2f, 1e-4f);
    EXPECT_EQ(scene.text.GetText(), "00:01");

    // Truncated, not rounded.
    Score::Time = 59.99f;
    // At normal speed the frame would add 0.02 s, reaching 60.01 and showing "01:00".
    scene.world.SetTimeScale(0);
    scene.Frames(1);
    EXPECT_EQ(scene.text.GetText(), "00:59");
}

TEST(ScoreTest, ClockStandsStillWhileStoppedOrDeadButTheTextIsRewritten) {
    ClockScene scene;
    scene.Frames(5);

    scene.world.SetTimeScale(0);
    const float stopped = Score::Time;
    scene.Frames(20);
    EXPECT_EQ(Score::Time, stopped);

    scene.world.SetTimeScale(1);
    // Time scale is back at 1, so only the hidden mage can hold the clock.
    scene.mage.Object().SetActive(false);
    scene.Frames(20);
    EXPECT_EQ(Score::Time, stopped);
    // Whoever sets the clock (a new run) sees it on the HUD even while it stands still.
    Score::Time = 125.5f;
    scene.Frames(1);
    EXPECT_EQ(scene.text.GetText(), "02:05");

    // A revival shows the mage again and the clock goes on.
    scene.mage.Object().SetActive(true);
    scene.Frames(1);
    EXPECT_NEAR(Score::Time, 125.5f + RunScene::kFrame, 1e-4f);
}

}  // namespace
}  // namespace rw::test
