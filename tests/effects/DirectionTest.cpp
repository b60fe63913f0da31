/*
 * Pushes a joystick, runs one frame and reads back the child arrow's local position, heading and
 * active state. The frame after each push is needed, since the arrow is updated there.
 */
#include "effects/Direction.hpp"

#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

TEST(DirectionTest, ArrowSitsAtTheShareOfTheMagnitudePointsThatWayAndHidesAtRest) {
    RunScene scene;
    scene.Joystick();
    GameObject& holder = scene.Object("Direction", {3, 3});
    GameObject& arrow = scene.Object("Arrow", {3, 3}, &holder.GetTransform());
    holder.AddComponent<Direction>([](Direction& d) { d._magnitude = 2; });

    // The arrow's picture points up: turned, its up is the push's direction.
    auto pointing = [&] { return Vec2(arrow.GetTransform().Up()); };

    scene.Push(Vec2(0.5f, 0));
    scene.Frames(1);
    EXPECT_TRUE(arrow.ActiveSelf());
    // The offset is push times magnitude: 0.5 * 2 = 1 to the right.
    EXPECT_EQ(arrow.GetTransform().LocalPosition(), Vec3(1, 0, 0));
    EXPECT_NEAR(glm::distance(pointing(), Vec2(1, 0)), 0, 1e-5f);

    scene.Push(Vec2(-0.6f, 0.8f));
    scene.Frames(1);
    // Here -0.6 * 2 = -1.2 and 0.8 * 2 = 1.6; the push has length 1, so it also serves as the
    // expected heading.
    EXPECT_NEAR(glm::distance(arrow.GetTransform().LocalPosition(), Vec3(-1.2f, 1.6f, 0)), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(pointing(), Vec2(-0.6f, 0.8f)), 0, 1e-5f);

    scene.Push(Vec2(0, -1));
    scene.Frames(1);
    EXPECT_NEAR(glm::distance(pointing(), Vec2(0, -1)), 0, 1e-5f);

    scene.Push(std::nullopt);
    scene.Frames(1);
    EXPECT_FALSE(arrow.ActiveSelf());
    EXPECT_EQ(arrow.GetTransform().LocalPosition(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace rw::test
