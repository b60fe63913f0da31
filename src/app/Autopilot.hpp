// Autopilot: the built-in player behind --autopilot and `autopilot on`. The application asks the
// brain once per frame, before the frame runs, what to do; the brain acts only through the same
// ScriptActions a script uses (joystick, taps, keys), so it cannot do what a player could not.
// MakeAutopilotBrain() (AutopilotBrain.cpp) says which brain this build has.
#pragma once

#include "app/ScriptActions.hpp"

#include <memory>

namespace rw {
class World;
}

namespace rw::app {

class AutopilotBrain {
public:
    virtual ~AutopilotBrain() = default;
    /// Called before each frame while the autopilot is on.
    virtual void Think(const World& world, ScriptActions& actions) = 0;
    /// The autopilot was switched off: let go of anything held.
    virtual void Release(ScriptActions& actions) { actions.Joystick(0, 0); }
};

/// The brain of this build, or null when it has none yet.
std::unique_ptr<AutopilotBrain> MakeAutopilotBrain();

}  // namespace rw::app
