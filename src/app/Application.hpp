// Application: the running program — the world with its services and systems, the backend
// (window or headless), the frame loop, the script runner and the autopilot. Main hands it the
// parsed options; Run() returns the exit status (0 fine, 1 a script failed, 2 the start failed).
#pragma once

#include "app/Options.hpp"

namespace rw::app {

/// Runs the game with `options` until it ends; the exit status.
int RunApplication(const Options& options);

}  // namespace rw::app
