// The camera-shake helper: its envelope, its rest position, and shakes that are no shakes.
#include "platform/core/World.hpp"
#include "platform/render/CameraShake.hpp"
#include "platform/render/RenderSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rw {
namespace {

constexpr float kFrame = 1.0f / 60;

// Each test gets a fresh world, so ShakeOnce, which looks through a world for a helper, can't pick
// up one left by another test.
class CameraShakeTest : public ::testing::Test {
protected:
    World world;
    RenderSystem& render = RenderSystem::Install(world);

    CameraShake& Helper(const std::string& name, Vec3 at) {
        GameObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o.AddComponent<CameraShake>();
    }
};

TEST_F(CameraShakeTest, FadesInAndOutOverItsTimesAndEndsExactlyAtRest) {
    CameraShake& shake = Helper("Camera", {1, 2, -10});
    const Shaking shaking{4, 3, 0.5f, 1.0f};
    shake.Shake(shaking);
    // The largest offset an axis may reach, with the envelope at 1.
    const float full = shaking.magnitude * shake.unitsPerMagnitude;
    float early = 0, peak = 0, late = 0;
    // The total is 0.5 s in and 1 s out, or 90 frames. Stopping 1e-4 short keeps float rounding
    // from letting frame 90 in, so the loop ends after 89 frames with the shake still playing.
    for (float t = kFrame; t < 1.5f - 1e-4f; t += kFrame) {
        world.Frame(kFrame);
        const Vec3 offset = shake.GetTransform().Position() - Vec3(1, 2, -10);
        // Rises to 1 over the first 0.5 s, then falls over 1 s: 0.5 at t = 0.25, 1 at t = 0.5, 0.5
        // again at t = 1.
        const float envelope = t < 0.5f ? t / 0.5f : 1 - (t - 0.5f) / 1.0f;
        // Each axis stays within its noise range scaled by the envelope.
        EXPECT_LE(std::abs(offset.x), full * envelope * 1.01f + 1e-5f) << "t=" << t;
        EXPECT_LE(std::abs(offset.y), full * envelope * 1.01f + 1e-5f) << "t=" << t;
        EXPECT_EQ(offset.z, 0);
        // Keeps the largest offset of three stretches: the first tenth of a second, the last
        // tenth, and all between. The reference picks which maximum this frame updates.
        float& bucket = t < 0.1f ? early : (t > 1.4f ? late : peak);
        bucket = std::max(bucket, glm::length(offset));
    }
    EXPECT_GT(peak, early);
    EXPECT_GT(peak, late);
    // The bounds in the loop only cap the offset, so a shake that hardly moved would meet them;
    // this one demands real movement.
    EXPECT_GT(peak, 0.1f * full);
    EXPECT_EQ(shake.PlayingCount(), 1);
    world.RunFrames(2, kFrame);
    EXPECT_EQ(shake.PlayingCount(), 0);
    // Compared exactly: a remainder left after each shake would add up to a drifting camera.
    EXPECT_EQ(shake.GetTransform().Position(), Vec3(1, 2, -10));
    EXPECT_EQ(shake.Offset(), Vec3(0, 0, 0));
}

TEST_F(CameraShakeTest, MovingTheRestPositionMovesTheShakenCameraWithIt) {
    CameraShake& still = Helper("Still", {0, 0, -10});
    CameraShake& moved = Helper("Moved", {0, 0, -10});
    const Shaking shaking{2, 5, 0.1f, 0.6f};
    still.Shake(shaking);
    moved.Shake(shaking);
    Vec3 rest;
    // 60 frames are 1 s, longer than the 0.7 s shake, so the last frames also compare two helpers
    // at rest.
    for (int i = 0; i < 60; ++i) {
        rest = {0.1f * static_cast<float>(i), -0.05f * static_cast<float>(i), -10};
        moved.SetRestPosition(rest);  // as the camera follow does each step
        world.Frame(kFrame);
        const Vec3 stillOffset = still.GetTransform().Position() - still.RestPosition();
        const Vec3 movedOffset = moved.GetTransform().Position() - rest;
        // Equal settings and equal frames must give equal offsets. The tolerance is for rounding,
        // as the two offsets are subtracted from different positions.
        EXPECT_NEAR(movedOffset.x, stillOffset.x, 1e-4f);
        EXPECT_NEAR(movedOffset.y, stillOffset.y, 1e-4f);
    }
    EXPECT_EQ(moved.PlayingCount(), 0);
    EXPECT_EQ(moved.GetTransform().Position(), rest);
}

TEST_F(CameraShakeTest, ShakesOfNoMagnitudePlayNothing) {
    CameraShake& shake = Helper("Camera", {3, 3, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs its own case because it compares false with everything: a test such as magnitude
    // <= 0 would let it through.
    for (const Shaking& s : {Shaking{0, 5, 0.1f, 0.1f}, Shaking{-1, 5, 0.1f, 0.1f},
                             Shaking{nan, 5, 0.1f, 0.1f}, Shaking{2, 5, 0, 0}, Shaking{}}) {
        shake.Shake(s);
        CameraShake::ShakeOnce(world, s);
    }
    EXPECT_EQ(shake.PlayingCount(), 0);
    world.RunFrames(5, kFrame);
    EXPECT_EQ(shake.GetTransform().Position(), Vec3(3, 3, 0));
}

TEST_F(CameraShakeTest, IdleHelperLeavesTheCameraWhereOthersPutIt) {
    CameraShake& shake = Helper("Camera", {0, 0, 0});
    world.Frame(kFrame);
    // Moves the transform directly, without SetRestPosition. A helper that wrote its old rest
    // position while idle would pull the camera back to the origin.
    shake.GetTransform().SetPosition({7, 7, 0});
    world.Frame(kFrame);
    EXPECT_EQ(shake.GetTransform().Position(), Vec3(7, 7, 0));
    CameraShake::ShakeOnce(world, {1, 10, 0, 0.2f});  // found as the one live helper
    EXPECT_EQ(shake.PlayingCount(), 1);
    EXPECT_EQ(shake.RestPosition(), Vec3(7, 7, 0));  // it shakes around where the camera stood
    world.RunSeconds(0.3, kFrame);
    EXPECT_EQ(shake.GetTransform().Position(), Vec3(7, 7, 0));
}

}  // namespace
}  // namespace rw
