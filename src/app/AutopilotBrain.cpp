// The game's scenes and their panels are not in this build yet, so there is no one to play:
// the autopilot stays idle and says so once with --verbose. The issue that brings the brain
// replaces this file.
#include "app/Autopilot.hpp"

namespace rw::app {

std::unique_ptr<AutopilotBrain> MakeAutopilotBrain() { return nullptr; }

}  // namespace rw::app
