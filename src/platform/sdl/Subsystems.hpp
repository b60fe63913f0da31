// Subsystems: starting SDL's subsystems (video, controllers, events, audio). Private to the SDL
// backend.
#pragma once

#include <SDL.h>

namespace rw::sdl {

/// SDL_InitSubSystem, which also connects SDL to D-Bus. The D-Bus library SDL loads for that
/// stays loaded for the life of the process: SDL unloads it again when it quits, or at once when
/// there is no session bus, while D-Bus still holds memory of its own, and a library unloaded
/// under its own data is neither safe to load again nor clean for a leak check. (Debian's shared
/// SDL2 kept it loaded the same way, as a dependency of its PulseAudio library.) 0 on success, as
/// SDL_InitSubSystem.
int StartSubsystems(Uint32 flags);

}  // namespace rw::sdl
