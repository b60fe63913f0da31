// EventPump: SDL's events into the engine's input state — keys by SDL's names, the mouse as the
// primary pointer, touches (the first one primary; any touch on the joystick's area steers it,
// which the interface's hit-test takes care of), a gamepad's left stick and buttons (A: Enter,
// B and Start: Escape, the pad: arrow keys; the game's vibrations rumble it) and window focus: losing it or being minimised
// pauses the application and lets go of everything held. Private to the SDL backend.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/sdl/Display.hpp"

#include <SDL.h>

#include <map>

namespace rw {
class Input;
class Vibration;
class World;
}  // namespace rw

namespace rw::sdl {

class EventPump {
public:
    explicit EventPump(Display& display);
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;
    ~EventPump();

    struct Result {
        bool quit = false;
        bool toggleDebug = false;
    };

    /// Takes every waiting event; headless there are none.
    Result Pump(World& world);

    /// Rumbles the open gamepad; false when there is none.
    bool Rumble(int milliseconds);

private:
    void Handle(const SDL_Event& event, World& world, Input* input, Result& result);
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromTouch(float x, float y) const;
    int FingerId(SDL_FingerID finger, bool release);
    void SetPaused(World& world, Input* input, bool paused);

    Display& _display;
    void ConnectRumble(World& world, bool connected);

    SDL_GameController* _pad = nullptr;
    Vibration* _vibration = nullptr;  // the world's, while a gamepad rumbles for it
    std::map<SDL_FingerID, int> _fingers;
    Vec2 _stick{0, 0};
    bool _paused = false;
};

}  // namespace rw::sdl
