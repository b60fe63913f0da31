// ScriptActions: what a script (and the autopilot) can do to the running game between two
// frames. The application implements it over the world, the input state and the services; the
// script runner and the autopilot only see this.
#pragma once

#include "app/StateValue.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace rw::app {

class ScriptActions {
public:
    virtual ~ScriptActions() = default;

    /// Presses and releases the named button or toggle; an error when there is none that is
    /// active and interactable, or another element covers it.
    virtual std::optional<std::string> Tap(const std::string& name) = 0;
    /// Holds the virtual joystick at (x, y) (length at most 1); (0, 0) releases it.
    virtual void Joystick(float x, float y) = 0;
    /// The key goes down in the next frame.
    virtual void Key(const std::string& key) = 0;
    /// The primary pointer is released in the next frame.
    virtual void PointerUp() = 0;
    /// Ends the advertisement on screen (watched or closed early); an error when none shows.
    virtual std::optional<std::string> EndAd(bool watched) = 0;
    /// Whether an advertisement covers the screen, as the player sees it.
    virtual bool AdOnScreen() const = 0;
    virtual void SetAutopilot(bool on) = 0;
    virtual StateValue State() const = 0;
    /// Writes the current frame as a PNG; an error when it cannot.
    virtual std::optional<std::string> Screenshot(const std::string& path) = 0;
    virtual void SetPref(const std::string& key, std::int32_t value) = 0;
    virtual std::optional<std::int32_t> Pref(const std::string& key) const = 0;
    /// Writes the ability key of the ability titled `title`; an error when there is no such ability.
    virtual std::optional<std::string> Unlock(const std::string& title) = 0;
};

}  // namespace rw::app
