// ContentLink: where the game's content plugs into the program. The content library
// (src/content/) declares in content/Content.hpp
//
//     namespace rw { void RegisterContent(World& world, const std::filesystem::path& assets); }
//
// which registers its scenes ("Menu", "Map_1", ...) and prototypes; the app calls it once at
// start, after the sprite library, materials, sound clips and services are in the world. While
// the content library does not exist the program builds and runs with the app's own scenes only.
#pragma once

#include <filesystem>

namespace rw {
class World;
}

namespace rw::app {

/// Registers the content's scenes; false when this build has no content.
bool LinkContent(World& world, const std::filesystem::path& assets);

}  // namespace rw::app
