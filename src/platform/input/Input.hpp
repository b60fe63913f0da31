// Input: the keyboard, the pointers (mouse and touches) and the gamepad's left stick, as the
// game sees them in one frame. The backend (or the script runner) reports events between
// frames; they are taken in at the start of the next frame, so "went down this frame" holds for
// exactly one frame. Game code asks GetKeyDown("R"), PointerReleased(); UiSystem routes the
// frame's pointer events to the interface.
//
// Key names are SDL's: "R", "T", "Escape", "F3", "Up", "Left", "Space", ...; compared without
// regard to case; "Enter", "Return" and "Keypad Enter" are one key. Screen points are pixels, top-left
// origin, y down.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/core/WorldSystem.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class World;

class Input : public WorldSystem {
public:
    /// Pointer id of the mouse; touches use their finger id + 1.
    static constexpr int kMouse = 0;

    struct Pointer {
        int id = kMouse;
        Vec2 position{0, 0};
        Vec2 pressPosition{0, 0};
        bool held = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };

    struct PointerEvent {
        enum class Kind { Down, Move, Up };
        Kind kind = Kind::Move;
        int id = kMouse;
        Vec2 position{0, 0};
        /// A script's bare release: it counts as a release but reaches no element.
        bool scripted = false;
    };

    Input();

    static Input& Install(World& world);
    static Input* Of(const World& world);

    // ---- Reported between frames (backend, script runner) -----------------------------
    void KeyDown(std::string_view key);
    void KeyUp(std::string_view key);
    void MouseMoved(const Vec2& position);
    void MouseButtonDown(const Vec2& position);
    void MouseButtonUp(const Vec2& position);
    void TouchDown(int finger, const Vec2& position);
    void TouchMoved(int finger, const Vec2& position);
    void TouchUp(int finger, const Vec2& position);
    /// The left stick, each axis −1..1, y up.
    void SetGamepadStick(const Vec2& stick);
    /// The primary pointer comes up next frame without reaching any element (script "pointer-up").
    void ReleasePrimaryPointer();
    /// Everything held comes up (the window lost focus).
    void ReleaseAll();
    /// Holds every virtual joystick at `direction` (clamped to length 1) until changed;
    /// nullopt (or a zero vector) gives them back to the pointer, keys and stick.
    void SetJoystickOverride(std::optional<Vec2> direction);

    // ---- This frame (game code) ---------------------------------------------------------
    bool GetKeyDown(std::string_view key) const;
    bool GetKey(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;

    /// The primary pointer: the mouse, or the touch that went down while no other was down.
    Vec2 PointerPosition() const;
    bool PointerHeld() const;
    bool PointerPressed() const;
    bool PointerReleased() const;

    /// Every pointer held now or released this frame.
    const std::vector<Pointer>& Pointers() const { return _pointers; }
    /// This frame's pointer events, in the order they happened.
    const std::vector<PointerEvent>& PointerEvents() const { return _events; }

    /// The stick with a dead zone of 0.2, rescaled so that it still reaches length 1.
    Vec2 GamepadStick() const;
    /// WASD and the arrow keys held: a unit vector, or zero.
    Vec2 KeyDirection() const;
    std::optional<Vec2> JoystickOverride() const { return _override; }

    /// Takes in the events reported since the last frame; once per frame number.
    void BeginFrame(std::uint64_t frame);
    void OnFrameBegin(World& world) override;

private:
    struct KeyEvent {
        std::string key;
        bool down;
    };
    Pointer* FindPointer(int id);
    const Pointer* Primary() const;
    void Apply(const PointerEvent& event);

    std::vector<KeyEvent> _queuedKeys;
    std::vector<PointerEvent> _queuedPointers;
    std::vector<std::string> _held;
    std::vector<std::string> _downThisFrame;
    std::vector<std::string> _upThisFrame;
    std::vector<Pointer> _pointers;
    std::vector<PointerEvent> _events;
    int _primary = -1;  // id of the primary pointer, -1 for none yet
    bool _releasePrimary = false;
    Vec2 _stick{0, 0};
    std::optional<Vec2> _override;
    std::uint64_t _latchedFrame = 0;
    bool _latchedOnce = false;
};

}  // namespace rw
