// Content: the game's scenes and prototypes. The program calls RegisterContent once at start,
// after the sprite library, materials, sound clips and services are in the world; it reads the
// tuning in `assets`/tuning, builds the prototypes into the library and registers the scenes.
// Bad tuning throws content::TuningError naming the file and field.
#pragma once

#include <filesystem>

namespace rw {

class World;

void RegisterContent(World& world, const std::filesystem::path& assets);

}  // namespace rw
