/*
 * Drains SDL's queue once per Pump call and turns each event into calls on the world's Input, a
 * pause of the world, or a flag in the Result handed back. Mouse and touch positions both end up
 * in output pixels measured from the viewport's top-left corner, so they rely on the sizes Display
 * currently holds. The open gamepad, its stick position, the finger ids and the pause state last
 * from one call to the next, while the Result starts fresh. Rumble runs the other way: the world's
 * Vibration service calls back into the pump while a gamepad is connected.
 */
#include "platform/sdl/EventPump.hpp"

#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Vibration.hpp"

#include <algorithm>

namespace rw::sdl {
namespace {

// The names match what SDL_GetKeyName gives for the keyboard, so Input sees a button and its key
// as the same thing. Null marks a button without a mapping, which Handle skips.
const char* PadKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "Return";
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START: return "Escape";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Right";
        default: return nullptr;
    }
}

}  // namespace

EventPump::EventPump(Display& display) : _display(display) {}

EventPump::~EventPump() {
    // The callback holds `this`, so it is taken back before the pump goes. The world's service
    // must therefore still exist at this point.
    if (_vibration) _vibration->SetRumble({});
    if (_pad) SDL_GameControllerClose(_pad);
}

void EventPump::ConnectRumble(World& world, bool connected) {
    // The previous service lets go of its callback before the pointer to it is replaced, so no
    // service keeps calling a pump that has forgotten it.
    if (_vibration) _vibration->SetRumble({});
    _vibration = connected ? world.Service<Vibration>() : nullptr;
    if (_vibration) _vibration->SetRumble([this](int milliseconds) { Rumble(milliseconds); });
}

// Mouse events count in window coordinates, so they are scaled to output pixels before the
// letterbox offset comes off. With 2 pixels per point and the viewport at x = 60, a mouse x of 100
// becomes 100 * 2 - 60 = 140.
Vec2 EventPump::FromWindow(float x, float y) const {
    const float k = _display.PixelsPerPoint();
    const SDL_FRect& view = _display.Viewport();
    return {x * k - view.x, y * k - view.y};
}

// SDL gives touches as fractions of the window, hence the output size here in place of
// PixelsPerPoint. On an output 1200 wide with the viewport at x = 60, 0.5 becomes 540. Nothing is
// clamped: a touch on the left letterbox bar has a negative x.
Vec2 EventPump::FromTouch(float x, float y) const {
    const SDL_FRect& view = _display.Viewport();
    return {x * static_cast<float>(_display.OutputWidth()) - view.x, y * static_cast<float>(_display.OutputHeight()) - view.y};
}

int EventPump::FingerId(SDL_FingerID finger, bool release) {
    auto it = _fingers.find(finger);
    // The lowest unused id is taken. If two fingers hold 0 and 1 and the first lifts, the next new
    // finger gets 0 while the other keeps 1.
    if (it == _fingers.end()) {
        // Small ids, reused once free: the input state keys pointers by them.
        int id = 0;
        while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& entry) { return entry.second == id; })) ++id;
        it = _fingers.emplace(finger, id).first;
    }
    // Copied out first, because erasing the entry invalidates the iterator.
    const int id = it->second;
    if (release) _fingers.erase(it);
    return id;
}

void EventPump::SetPaused(World& world, Input* input, bool paused) {
    // One user action can send several of these window events, such as focus lost and then
    // minimised; only the first that changes the state acts.
    if (paused == _paused) return;
    _paused = paused;
    // Key and button releases that happen while the window is unfocused may not reach it, so held
    // input is dropped now and cannot stay stuck after the return.
    if (paused && input) input->ReleaseAll();
    world.SetApplicationPaused(paused);
}

bool EventPump::Rumble(int milliseconds) {
    if (!_pad) return false;
    // A negative duration becomes 0, as the cast to unsigned would turn it into a very long one.
    // SDL returns 0 on success.
    return SDL_GameControllerRumble(_pad, 0xa000, 0xa000, static_cast<Uint32>(std::max(milliseconds, 0))) == 0;
}

EventPump::Result EventPump::Pump(World& world) {
    Result result;
    if (_display.Offscreen()) return result;
    Input* input = Input::Of(world);
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, world, input, result);
    return result;
}

void EventPump::Handle(const SDL_Event& event, World& world, Input* input, Result& result) {
    switch (event.type) {
        case SDL_QUIT: result.quit = true; return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // A browser tab that is put in the background is hidden, not minimised.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED: SetPaused(world, input, true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: SetPaused(world, input, false); break;
                default: break;
            }
            return;
        case SDL_KEYDOWN:
            // A held key repeats its down event; Input is told of the first press only.
            if (event.key.repeat) return;
            if (event.key.keysym.sym == SDLK_F3) result.toggleDebug = true;
            if (input) input->KeyDown(SDL_GetKeyName(event.key.keysym.sym));
            return;
        case SDL_KEYUP:
            if (input) input->KeyUp(SDL_GetKeyName(event.key.keysym.sym));
            return;
        default: break;
    }
    // Quit, window and key events are dealt with above even when the world has no Input;
    // everything below needs one.
    if (!input) return;
    switch (event.type) {
        // Touches also arrive as synthetic mouse events; the touch events are the ones used.
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input->MouseMoved(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const Vec2 at = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    input->MouseButtonDown(at);
                } else {
                    input->MouseButtonUp(at);
                }
            }
            break;
        case SDL_FINGERDOWN:
            input->TouchDown(FingerId(event.tfinger.fingerId, false), FromTouch(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            input->TouchMoved(FingerId(event.tfinger.fingerId, false), FromTouch(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            input->TouchUp(FingerId(event.tfinger.fingerId, true), FromTouch(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!_pad) {
                // For an added device `which` is a device index, as the open call expects. Only
                // one gamepad is used at a time, so others are passed over while it is open.
                _pad = SDL_GameControllerOpen(event.cdevice.which);
                if (_pad) ConnectRumble(world, true);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // For a removed device `which` is an instance id, so it is compared with the open
            // pad's own id; another device being unplugged changes nothing.
            if (_pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_pad)) == event.cdevice.which) {
                SDL_GameControllerClose(_pad);
                _pad = nullptr;
                ConnectRumble(world, false);
                // A pad that is gone sends no more axis events, so without this the last direction
                // would stay in force.
                _stick = {0, 0};
                input->SetGamepadStick(_stick);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The axis runs from -32768 to 32767, so the lowest value divides to just under -1 and
            // is clamped.
            const float value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _stick.x = value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _stick.y = -value;  // SDL's y points down
            // SDL reports one axis per event; `_stick` remembers the other, so Input gets both
            // together.
            input->SetGamepadStick(_stick);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* key = PadKey(event.cbutton.button)) {
                if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                    input->KeyDown(key);
                } else {
                    input->KeyUp(key);
                }
            }
            break;
        default: break;
    }
}

}  // namespace rw::sdl
