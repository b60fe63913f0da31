/*
 * Checks that the camera closes a fixed share of its distance to the object tagged Player at each
 * step, and that a shake is added to that movement without disturbing it. FollowScene puts the
 * mage 8 units to the right of the camera, so the distance left is 8 minus the camera's x.
 */
#include "run/CameraController.hpp"

#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

struct FollowScene : RunScene {
    // Members are initialised in this order, and shake reads from camera, so it must stay below
    // it.
    GameObject& mage = Object("Mage", {8, 0});
    GameObject& camera = MainCamera({0, 0, -10});
    CameraShake& shake = *camera.GetComponent<CameraShake>();

    explicit FollowScene(float speed) {
        mage.SetTag("Player");
        camera.AddComponent<CameraController>([&](CameraController& c) { c._speed = speed; });
    }
    Vec3 At() const { return camera.GetTransform().Position(); }
};

TEST(CameraControllerTest, ClosesItsShareOfTheDistanceEachPhysicsStep) {
    // The share behaves as if held between 0 and 1. At 0.5 the distance halves, 8 to 4 to 2 to 1;
    // at -1 the camera stays put, and at 3 it lands on the mage without overshooting.
    const struct {
        float speed;
        float distances[3];  // from the mage, after each of the next three steps
    } cases[] = {
        {0, {8, 8, 8}}, {-1, {8, 8, 8}}, {0.5f, {4, 2, 1}}, {1, {0, 0, 0}}, {3, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        FollowScene scene(c.speed);
        for (const float distance : c.distances) {
            scene.Frames(1);
            EXPECT_NEAR(8 - scene.At().x, distance, 1e-5f);
            EXPECT_EQ(scene.At().y, 0);
            EXPECT_EQ(scene.At().z, -10);  // the camera keeps its own depth
        }
    }
}

TEST(CameraControllerTest, FollowsAMovingMageAndStopsOnIt) {
    FollowScene scene(1);
    scene.Frames(1);
    scene.mage.GetTransform().SetPosition({-3, 5, 0});
    scene.Frames(1);
    EXPECT_EQ(scene.At(), Vec3(-3, 5, -10));
}

TEST(CameraControllerTest, AShakeRidesOnTopOfTheFollow) {
    FollowScene scene(0.5f);
    scene.shake.Shake({4, 10, 0.1f, 2});
    float strayed = 0;
    for (const float distance : {4.0f, 2.0f, 1.0f}) {
        scene.Frames(1);
        // The follow is measured on the rest position, since the camera's own position also
        // carries the shake's offset.
        EXPECT_NEAR(8 - scene.shake.RestPosition().x, distance, 1e-5f);
        EXPECT_NEAR(glm::distance(scene.At(), scene.shake.RestPosition() + scene.shake.Offset()), 0, 1e-5f);
        strayed = std::max(strayed, glm::length(scene.shake.Offset()));
    }
    // Without this, the test would also pass if the shake never moved the camera.
    EXPECT_GT(strayed, 0);
    scene.Seconds(3);
    EXPECT_NEAR(glm::distance(scene.At(), Vec3(8, 0, -10)), 0, 1e-4f);
}

}  // namespace
}  // namespace rw::test
