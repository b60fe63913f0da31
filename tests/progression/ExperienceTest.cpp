/*
 * Checks how gains reach the experience bar, when they become level-ups and what the bar draws.
 * The tests feed AddExperience in a ProgressionScene, whose first level needs 10 experience, and
 * read the bar's fields back. A call gives at most one level-up; the rest waits for a later call,
 * such as the gain of 0 the level-up panel makes on closing. Tests that fill the ability pool
 * follow that loop between bar and panel.
 */
#include "progression/Experience.hpp"

#include "progression/ProgressionScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

// What is drawn now; _targetValue is where the drawing is heading, so the two differ while the bar
// eases.
float Fill(const Experience& bar) {
    return bar._image->fillAmount;
}

// The rows share one bar, so each starts from what the last one left: 9 + 1 meets 10 and leaves 0
// of 15. Meeting the requirement exactly is enough to level up.
TEST(ExperienceTest, EachLevelNeedsTheIncreaseMoreThanTheOneBefore) {
    ProgressionScene scene;
    Experience& bar = *scene.experience;
    EXPECT_EQ(Experience::Instance(), &bar);
    struct Step {
        float gain;
        int level;
        float left;
        int requirement;
    };
    const Step steps[] = {{9, 0, 9, 10}, {1, 1, 0, 15}, {14, 1, 14, 15}, {1, 2, 0, 20}, {20, 3, 0, 25}};
    for (const Step& step : steps) {
        bar.AddExperience(step.gain);
        EXPECT_EQ(bar._indexLevel, step.level) << "after a gain of " << step.gain;
        EXPECT_FLOAT_EQ(bar._experience, step.left);
        EXPECT_EQ(bar.GetExperience(), step.requirement);
    }
}

TEST(ExperienceTest, EveryGainIsScaledByTheMultiplier) {
    ProgressionScene scene;
    Experience& bar = *scene.experience;
    bar.Multiplier = 1.4f;
    bar.AddExperience(5);
    EXPECT_NEAR(bar._experience, 7, 1e-5f);
    EXPECT_NEAR(bar._targetValue, 0.7f, 1e-5f);
}

// 8 + 27 makes 35; the level-up takes 10 and leaves 25 against the new 15. The gain of 0 then
// takes 15 and leaves 10 of 20.
TEST(ExperienceTest, ALargeGainGivesOneLevelUpPerCallAndTheBarJumps) {
    ProgressionScene scene;
    Experience& bar = *scene.experience;
    bar.AddExperience(8);
    bar.AddExperience(27);
    EXPECT_EQ(bar._indexLevel, 1);
    EXPECT_FLOAT_EQ(bar._experience, 25);
    EXPECT_FLOAT_EQ(Fill(bar), 25.0f / 15);  // above 1: drawn as a full bar
    EXPECT_FLOAT_EQ(bar._targetValue, 25.0f / 15);

    // The panel's closing call.
    bar.AddExperience(0);
    EXPECT_EQ(bar._indexLevel, 2);
    EXPECT_FLOAT_EQ(bar._experience, 10);
    EXPECT_FLOAT_EQ(Fill(bar), 0.5f);
    EXPECT_FLOAT_EQ(bar._targetValue, 0.5f);
}

TEST(ExperienceTest, AfterTheLastAllowedLevelUpTheBarFillsAndGainsAreDiscarded) {
    ProgressionScene scene(2);
    Experience& bar = *scene.experience;
    bar.AddExperience(5);
    bar.AddExperience(5);  // level 1
    bar.AddExperience(12);
    ASSERT_EQ(bar._indexLevel, 1);
    // 12 of 15, so 0.8.
    const float before = bar._targetValue;
    bar.AddExperience(6);  // the last allowed level-up: the target stays
    EXPECT_EQ(bar._indexLevel, 2);
    EXPECT_FLOAT_EQ(bar._targetValue, before);
    const float left = bar._experience;

    bar.AddExperience(100);
    EXPECT_EQ(bar._indexLevel, 2);
    EXPECT_FLOAT_EQ(bar._experience, left);
    EXPECT_FLOAT_EQ(bar._targetValue, 1);
}

TEST(ExperienceTest, WithoutMaxLevelNoLevelUpHappensAndTheFirstGainFillsTheBar) {
    ProgressionScene scene(ProgressionScene::kNoMaxLevel);
    Experience& bar = *scene.experience;
    EXPECT_EQ(bar._maxLevel, 0);
    bar.AddExperience(50);
    EXPECT_EQ(bar._indexLevel, 0);
    EXPECT_FLOAT_EQ(bar._targetValue, 1);
}

TEST(ExperienceTest, TheBarEasesTowardItsTargetWhileTheRunStandsStill) {
    ProgressionScene scene;
    Experience& bar = *scene.experience;
    bar.AddExperience(8);
    scene.world.SetTimeScale(0);
    scene.Frames(1);
    // The target is 8 / 10, so the fill goes from 0 to 0.4, then covers half of the remaining 0.4.
    EXPECT_FLOAT_EQ(Fill(bar), 0.4f);  // half way, by _lerp 0.5
    scene.Frames(1);
    EXPECT_FLOAT_EQ(Fill(bar), 0.6f);
}

TEST(ExperienceTest, MaxLevelThreeShowsThePanelExactlyThreeTimes) {
    ProgressionScene scene(3);
    for (const char* title : {"Described", "Plain", "Evolving", "Other"}) scene.Prototype(title);
    Experience& bar = *scene.experience;
    int showings = 0;
    // Enough for every level: 1000 pays 10 now, then 15 and 20 as the panel closes, and the
    // maximum of 3 stops the chain with experience to spare.
    bar.AddExperience(1000);
    // The cap of 10 ends the loop even if the panel keeps reopening.
    while (scene.Shown() && showings < 10) {
        ++showings;
        scene.abilities->ChooseTheAbility(0);  // closing gives the next level-up at once
    }
    EXPECT_EQ(showings, 3);
    EXPECT_EQ(scene.abilities->_level, 3);
    EXPECT_EQ(bar._indexLevel, 3);
    EXPECT_FLOAT_EQ(scene.TimeScale(), 1);
    bar.AddExperience(1000);
    EXPECT_FALSE(scene.Shown());
}

TEST(ExperienceTest, ALevelUpReachedWhileThePanelIsOpenWaitsForItToClose) {
    ProgressionScene scene;
    for (const char* title : {"Described", "Plain", "Evolving"}) scene.Prototype(title);
    Experience& bar = *scene.experience;
    bar.AddExperience(10);
    ASSERT_TRUE(scene.Shown());
    // A second kill reported in the same physics step as the first.
    bar.AddExperience(15);
    EXPECT_EQ(bar._indexLevel, 1);
    EXPECT_EQ(scene.abilities->_level, 1);

    scene.abilities->ChooseTheAbility(0);
    EXPECT_EQ(bar._indexLevel, 2);
    EXPECT_TRUE(scene.Shown());
    EXPECT_EQ(scene.abilities->_level, 2);
}

}  // namespace
}  // namespace rw::test
