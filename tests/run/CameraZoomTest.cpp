/*
 * Follows a zoom from the static calls to the view: ZoomOut and ZoomIn set off triggers on the
 * animator held in the static _animator, the animator's clips write _size, and the camera's
 * orthographic size follows it. As _animator is shared by all zoom objects, the second test checks
 * which one holds it after another is added and then destroyed.
 */
#include "run/CameraZoom.hpp"

#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

/// A zoom object as content makes it: "Normal" holds the size at 5, "Out" widens it to 8 over a
/// second; the triggers move between them.
struct ZoomScene : RunScene {
    GameObject& camera = MainCamera();
    GameObject& object = Object("Zoom");
    Animator& animator = object.AddComponent<Animator>();
    CameraZoom& zoom = object.AddComponent<CameraZoom>([](CameraZoom& z) { z._size = 5; });

    ZoomScene() {
        // Both clips write through this one setter, so whichever state is playing decides the
        // size.
        const auto size = FieldSetter(Ref<CameraZoom>(zoom), &CameraZoom::_size);
        AnimatorController controller;
        controller.AddTrigger("ZoomOut");
        controller.AddTrigger("ZoomIn");
        AnimationClip normal("Normal", 1, WrapMode::Loop);
        normal.AddCurve(AnimationCurve({{0, 5}, {1, 5}}, size));
        AnimationClip out("Out", 1, WrapMode::ClampForever);
        out.AddCurve(AnimationCurve({{0, 5}, {1, 8}}, size));
        const int normalState = controller.AddState("Normal", normal);
        const int outState = controller.AddState("Out", out);
        controller.AddTransition(normalState, outState).WhenTrigger("ZoomOut");
        controller.AddTransition(outState, normalState).WhenTrigger("ZoomIn");
        animator.SetController(std::move(controller));
    }
    float Size() const { return camera.GetComponent<Camera>()->orthographicSize; }
};

TEST(CameraZoomTest, TriggersChangeTheViewOnlyThroughTheAnimatedSize) {
    ZoomScene scene;
    EXPECT_EQ(CameraZoom::_animator.Get(), &scene.animator);
    scene.Frames(2);
    EXPECT_EQ(scene.Size(), 5);

    CameraZoom::ZoomOut();
    scene.Seconds(0.5);
    // Halfway through the clip the size is near 6.5; the wide bounds leave room for the frames the
    // transition takes.
    EXPECT_GT(scene.Size(), 5.5f);
    EXPECT_LT(scene.Size(), 7.5f);
    scene.Seconds(1);
    // By now 1.5 seconds have passed, more than the clip's one second, and ClampForever holds its
    // last value, 8.
    EXPECT_EQ(scene.Size(), 8);

    CameraZoom::ZoomIn();
    // Normal is flat at 5, so the size returns within a few frames instead of easing back over a
    // second.
    scene.Frames(3);
    EXPECT_EQ(scene.Size(), 5);
}

TEST(CameraZoomTest, TheNewestZoomObjectTakesTheCallsAndAGoneOneIsHarmless) {
    ZoomScene scene;
    GameObject& other = scene.Object("NextZoom");
    Animator& next = other.AddComponent<Animator>();
    other.AddComponent<CameraZoom>();
    EXPECT_EQ(CameraZoom::_animator.Get(), &next);

    scene.world.Destroy(other);
    scene.Frames(1);
    // The reference empties with its object; it does not fall back to the first zoom object, which
    // is still in the scene.
    EXPECT_FALSE(CameraZoom::_animator);
    // With no animator left, both calls must simply return; getting past them is the check.
    CameraZoom::ZoomOut();
    CameraZoom::ZoomIn();
}

}  // namespace
}  // namespace rw::test
