#include "platform/sdl/Subsystems.hpp"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace rw::sdl {

int StartSubsystems(Uint32 flags) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Loaded here first, so SDL's own load and unload only count up and down on it. A machine
    // without the library simply has no D-Bus, as SDL finds too. Taken once, never given back.
    static const void* const kept = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    (void)kept;
#endif
    return SDL_InitSubSystem(flags);
}

}  // namespace rw::sdl
