#include "run/Enemy_5.hpp"

#include "run/EnemyScene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rw::test {
namespace {

/// Signed angle in degrees from the line toward the mage to the enemy's velocity.
float TurnFromTheMage(const Enemy_5& enemy, const Transform& mage) {
    const Vec2 toward = Vec2(mage.Position()) - Vec2(enemy.GetTransform().Position());
    const Vec2 velocity = EnemyScene::Velocity(enemy);
    const float cross = toward.x * velocity.y - toward.y * velocity.x;
    return std::atan2(cross, glm::dot(toward, velocity)) * kRadToDeg;
}

Enemy_5& Weaver(EnemyScene& scene, const Vec2& at, float angle, float rate) {
    Enemy_5& w = scene.Spawn<Enemy_5>(at, 30, 2, 6, 1);
    w._swayAngle = angle;
    w._swayRate = rate;
    return w;
}

TEST(Enemy_5Test, AWeaverSwingsToBothSidesOfTheLineAtFullSpeedAndStillGainsGround) {
    EnemyScene scene;
    Player& mage = scene.Mage({0, 0});
    Enemy_5& weaver = Weaver(scene, {8, 0}, 45, 1);
    float least = 0;
    float most = 0;
    for (int frame = 0; frame < 50; ++frame) {  // one full swing
        scene.Frames(1);
        const float turn = TurnFromTheMage(weaver, mage.GetTransform());
        least = std::min(least, turn);
        most = std::max(most, turn);
        EXPECT_NEAR(glm::length(EnemyScene::Velocity(weaver)), 2, 1e-3f);
    }
    EXPECT_NEAR(most, 45, 2);
    EXPECT_NEAR(least, -45, 2);
    EXPECT_LT(glm::length(Vec2(weaver.GetTransform().Position())), 6.8f);
}

TEST(Enemy_5Test, FlankersHoldTheirAngleCircleInOppositeWaysAndReachAStandingMage) {
    EnemyScene scene;
    Player& mage = scene.Mage({0, 0});
    Enemy_5& right = Weaver(scene, {5, 0}, 50, 0);
    Enemy_5& left = Weaver(scene, {-5, 0}, 50, 0);
    scene.Seconds(0.5);
    EXPECT_NEAR(std::abs(TurnFromTheMage(right, mage.GetTransform())), 50, 0.5f);
    EXPECT_NEAR(std::abs(TurnFromTheMage(left, mage.GetTransform())), 50, 0.5f);
    // Round the mage: the one from the right turns clockwise, the one from the left anticlockwise.
    const auto sweep = [](const Enemy_5& e) {
        const Vec2 at = Vec2(e.GetTransform().Position());
        const Vec2 v = EnemyScene::Velocity(e);
        return at.x * v.y - at.y * v.x;
    };
    EXPECT_LT(sweep(right), 0);
    EXPECT_GT(sweep(left), 0);
    // Closing at 2 × cos 50° = 1.29 a second from 5 units, both arrive within about four seconds.
    scene.Seconds(4);
    EXPECT_EQ(mage.Value, 88);
    EXPECT_FALSE(right.Object().ActiveSelf());
    EXPECT_FALSE(left.Object().ActiveSelf());
}

}  // namespace
}  // namespace rw::test
