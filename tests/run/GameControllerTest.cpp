/*
 * Checks how a run ends, with either a revival offer or the final screen. The tests build a fresh
 * EndScene, set the controller's lives and the mage's health, call GameOver directly and read the
 * panels, the remaining lives and the time scale. The choice rests on both values together: a
 * revival takes a life in hand and a mage whose health has run out.
 */
#include "run/GameController.hpp"

#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

// Members are built in the order written, so both panels exist by the time the controller's lambda
// stores them.
struct EndScene : RunScene {
    GameObject& revival = Hidden("Revival");
    GameObject& gameOver = Hidden("GameOver");
    Player& mage = Mage();
    GameController& controller =
        Object("GameController").AddComponent<GameController>([&](GameController& c) {
            c._revivalPanel = revival;
            c._gameOverPanel = gameOver;
        });

    GameObject& Hidden(const std::string& name) {
        GameObject& panel = Object(name);
        panel.SetActive(false);
        return panel;
    }
    /// The mage as Player::Death leaves it: hidden, with its health at `health`.
    void MageHidden(float health) {
        mage.Value = health;
        mage.Object().SetActive(false);
    }
};

TEST(GameControllerTest, PublishesItselfAtCreation) {
    EndScene scene;
    EXPECT_EQ(GameController::Instance(), &scene.controller);
    auto& next = scene.Object("Next").AddComponent<GameController>();
    EXPECT_EQ(GameController::Instance(), &next);
}

TEST(GameControllerTest, ExtraLifeOffersARevivalOnceThenTheRunEnds) {
    EndScene scene;
    scene.controller._extraLives = 1;
    scene.MageHidden(0);

    scene.controller.GameOver();
    EXPECT_EQ(scene.world.Time().TimeScale(), 0);
    EXPECT_TRUE(scene.revival.ActiveSelf());
    EXPECT_FALSE(scene.gameOver.ActiveSelf());
    EXPECT_EQ(scene.controller._extraLives, 0);

    // Revived, and dead again.
    scene.revival.SetActive(false);
    // The first call left the scale at 0. Without this reset the last check would pass even if the
    // second call did not stop the run.
    scene.world.SetTimeScale(1);
    scene.controller.GameOver();
    EXPECT_FALSE(scene.revival.ActiveSelf());
    EXPECT_TRUE(scene.gameOver.ActiveSelf());
    EXPECT_EQ(scene.world.Time().TimeScale(), 0);
}

TEST(GameControllerTest, GameOverScreenWithoutLivesOrWhenTheRunWasGivenUp) {
    // Health of 0 or -5 is a real death, here with no life to spend. At 40 with one life the run
    // still ends, and the life is kept.
    const struct {
        int extraLives;
        float health;  // a given-up run leaves the mage's health above zero
    } cases[] = {{0, 0}, {0, -5}, {1, 40}, {2, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lives " << c.extraLives << ", health " << c.health);
        EndScene scene;
        scene.controller._extraLives = c.extraLives;
        scene.MageHidden(c.health);
        scene.controller.GameOver();
        EXPECT_TRUE(scene.gameOver.ActiveSelf());
        EXPECT_FALSE(scene.revival.ActiveSelf());
        EXPECT_EQ(scene.controller._extraLives, c.extraLives);
        EXPECT_EQ(scene.world.Time().TimeScale(), 0);
    }
}

}  // namespace
}  // namespace rw::test
