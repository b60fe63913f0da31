// Keys, pointers and the virtual joystick as a frame sees them.
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/VirtualJoystick.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>

namespace rw {
namespace {

constexpr float kFrame = 1.0f / 60;

class InputTest : public ::testing::Test {
protected:
    // Input and the UI are installed into this world, so it has to be declared before them.
    World world;
    Input& input = Input::Install(world);
    UiSystem& ui = UiSystem::Install(world);
};

TEST_F(InputTest, KeysGoDownForExactlyOneFrame) {
    input.KeyDown("R");
    EXPECT_FALSE(input.GetKeyDown("R"));  // not before the frame takes it in
    world.Frame(kFrame);
    EXPECT_TRUE(input.GetKeyDown("R"));
    EXPECT_TRUE(input.GetKeyDown("r"));
    EXPECT_FALSE(input.GetKeyDown("T"));
    input.KeyDown("R");  // a repeat while held is no new press
    world.Frame(kFrame);
    EXPECT_FALSE(input.GetKeyDown("R"));
    EXPECT_TRUE(input.GetKey("R"));
    input.KeyUp("R");
    world.Frame(kFrame);
    // The release is an edge like the press: it shows in the frame that takes it in, when the key
    // no longer counts as held.
    EXPECT_TRUE(input.GetKeyUp("R"));
    EXPECT_FALSE(input.GetKey("R"));

    input.KeyDown("T");  // down and up between two frames still counts as a press
    input.KeyUp("T");
    world.Frame(kFrame);
    EXPECT_TRUE(input.GetKeyDown("T"));
    EXPECT_FALSE(input.GetKey("T"));
}

TEST_F(InputTest, PrimaryPointerPressAndReleaseHoldForOneFrame) {
    input.TouchDown(3, {10, 20});
    world.Frame(kFrame);
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerHeld());
    input.TouchDown(4, {300, 300});  // a second finger is not the primary pointer
    input.TouchMoved(3, {15, 25});
    world.Frame(kFrame);
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), Vec2(15, 25));
    // Lifting the second finger must not look like a release of the primary pointer, which touch 3
    // still holds.
    input.TouchUp(4, {300, 300});
    world.Frame(kFrame);
    EXPECT_FALSE(input.PointerReleased());
    input.TouchUp(3, {15, 25});
    world.Frame(kFrame);
    EXPECT_TRUE(input.PointerReleased());
    world.Frame(kFrame);
    EXPECT_FALSE(input.PointerReleased());
    EXPECT_TRUE(input.Pointers().empty());

    // Reports a release for one frame even though no pointer is down at this point.
    input.ReleasePrimaryPointer();  // the script's bare release
    world.Frame(kFrame);
    EXPECT_TRUE(input.PointerReleased());
}

TEST_F(InputTest, GamepadStickHasADeadZoneAndStillReachesFullLength) {
    // Length 0.14, inside the dead zone. The stick is read back without running a frame.
    input.SetGamepadStick({0.1f, 0.1f});
    EXPECT_EQ(input.GamepadStick(), Vec2(0, 0));
    input.SetGamepadStick({1, 0});
    EXPECT_FLOAT_EQ(input.GamepadStick().x, 1);
    // What lies beyond the dead zone is stretched back to the full range. With a dead zone of 0.2,
    // (0.6 - 0.2) / (1 - 0.2) = 0.5, while a full push stays at 1.
    input.SetGamepadStick({0.6f, 0});
    EXPECT_FLOAT_EQ(input.GamepadStick().x, 0.5f);
}

class JoystickTest : public InputTest {
protected:
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& area = world.CreateObject("Joystick", &canvas.GetTransform());
    VirtualJoystick* stick = nullptr;

    void SetUp() override {
        canvas.AddComponent<Canvas>();
        ui.SetScreenSize({1080, 1920});  // 2 pixels per canvas unit
        // Covers the whole canvas, so the stick can be grabbed wherever the touch lands.
        area.AddComponent<RectTransform>().Stretch();
        GameObject& base = world.CreateObject("Base", &area.GetTransform());
        // Anchored to the canvas corner at its origin, so anchoredPosition reads directly as a
        // place on the canvas. The size is twice the radius set below.
        base.AddComponent<RectTransform>().Pin({0, 0}, {160, 160});
        GameObject& knob = world.CreateObject("Knob", &base.GetTransform());
        // Anchored to the middle of the base, so its anchoredPosition is the deflection itself, in
        // canvas units.
        knob.AddComponent<RectTransform>().Pin({0.5f, 0.5f}, {60, 60});
        stick = &area.AddComponent<VirtualJoystick>([&](VirtualJoystick& j) {
            j.radius = 80;
            j.background = base.GetComponent<RectTransform>();
            j.handle = knob.GetComponent<RectTransform>();
        });
    }
};

TEST_F(JoystickTest, HalfDeflectionToTheRightGivesHalfAndReleaseGivesZero) {
    input.MouseButtonDown({400, 1500});
    world.Frame(kFrame);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_TRUE(stick->background->Object().ActiveSelf());
    // Screen y grows downwards and canvas y upwards: 400 / 2 = 200 and (1920 - 1500) / 2 = 210.
    EXPECT_EQ(stick->background->anchoredPosition, Vec2(200, 210));  // where the touch went down

    input.MouseMoved({480, 1500});  // 40 canvas units: half of the radius
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(stick->Direction().x, 0.5f);
    EXPECT_FLOAT_EQ(stick->Direction().y, 0);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_EQ(stick->handle->anchoredPosition, Vec2(40, 0));

    // 500 pixels up are 250 canvas units, well past the radius of 80. A smaller screen y gives a
    // positive direction.
    input.MouseMoved({400, 1000});  // far up: clamped to length 1
    world.Frame(kFrame);
    EXPECT_NEAR(stick->Direction().y, 1, 1e-6);

    input.MouseButtonUp({400, 1000});
    world.Frame(kFrame);
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_FALSE(stick->background->Object().ActiveSelf());
}

// Two keys at right angles are scaled to length 1, so a diagonal is no faster than a straight
// line: 1 / sqrt(2) = 0.7071. Opposite keys cancel to a plain zero, which must not be divided by
// its own length.
TEST_F(JoystickTest, KeysGiveUnitDirections) {
    struct Case {
        std::vector<const char*> keys;
        Vec2 expected;
    } cases[] = {
        {{"W"}, {0, 1}},
        {{"A"}, {-1, 0}},
        {{"S"}, {0, -1}},
        {{"D"}, {1, 0}},
        {{"Up"}, {0, 1}},
        {{"Left"}, {-1, 0}},
        {{"W", "D"}, {0.70710678f, 0.70710678f}},
        {{"A", "D"}, {0, 0}},
        {{}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (const char* key : c.keys) input.KeyDown(key);
        world.Frame(kFrame);
        const Vec2 d = stick->Direction();
        EXPECT_NEAR(d.x, c.expected.x, 1e-6) << c.keys.size();
        EXPECT_NEAR(d.y, c.expected.y, 1e-6) << c.keys.size();
        // Let go and run a frame, or the held keys would add to the next case.
        for (const char* key : c.keys) input.KeyUp(key);
        world.Frame(kFrame);
    }
}

TEST_F(JoystickTest, PointerWinsOverTheStickAndAScriptOverrideOverEverything) {
    // Stays pushed down for the whole test, so each later result shows what takes precedence over
    // it.
    input.SetGamepadStick({0, -1});
    EXPECT_FLOAT_EQ(stick->Direction().y, -1);
    input.MouseButtonDown({400, 1500});
    // Press and move are taken in by the same frame, in order: 160 pixels are 80 canvas units,
    // exactly the radius.
    input.MouseMoved({560, 1500});
    world.Frame(kFrame);
    EXPECT_EQ(stick->Direction(), Vec2(1, 0));

    // Length 5 is brought down to 1, giving (0.6, 0.8). The pointer is still held underneath, so
    // clearing the override brings its (1, 0) back rather than the gamepad's direction.
    input.SetJoystickOverride(Vec2(3, 4));
    EXPECT_NEAR(stick->Direction().x, 0.6f, 1e-6);
    EXPECT_NEAR(stick->Direction().y, 0.8f, 1e-6);
    input.SetJoystickOverride(Vec2(0, 0));  // "joystick 0 0" gives it back
    EXPECT_EQ(stick->Direction(), Vec2(1, 0));
}

TEST_F(JoystickTest, ButtonsOverTheAreaTakeTheirTouches) {
    GameObject& pause = world.CreateObject("PauseButton", &canvas.GetTransform());
    pause.AddComponent<RectTransform>().Pin({0.5f, 0.5f}, {100, 100});
    int clicks = 0;
    pause.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    // The middle of the 1080 x 1920 screen, where the button is pinned and the joystick area lies
    // too. Press and release within one frame still make one click, and the stick never gets hold
    // of the touch.
    input.MouseButtonDown({540, 960});
    input.MouseButtonUp({540, 960});
    world.Frame(kFrame);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(stick->IsHeld());
}

}  // namespace
}  // namespace rw
