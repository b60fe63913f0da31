// MenuScene: the scene "Menu" (build index 0, where the program starts) — the map card with its
// picture, texts, stars and switches, the play button, the coin counter with its flying coins,
// the ability collection with its badge and the panel that announces new abilities, the mage
// shop with animated portraits, the settings (mute switches and language), the music and the
// ads set-up. RegisterContent calls RegisterMenuScene once every ability prototype is built.
#pragma once

#include "content/MageSettings.hpp"
#include "content/MapSettings.hpp"
#include "platform/core/Handle.hpp"

#include <filesystem>
#include <vector>

namespace rw {
class GameObject;
class World;
}  // namespace rw

namespace rw::content {

/// Reads `tuning`/menu.json, builds the flying coin's prototype and registers "Menu". The
/// collection lists every prototype of `abilities` (those that carry an Ability); the maps' and
/// mages' unlock lists and the default abilities are resolved against them.
void RegisterMenuScene(World& world, const std::filesystem::path& tuning,
                       const std::vector<MapSettings>& maps, const std::vector<MageSettings>& mages,
                       const std::vector<Ref<GameObject>>& abilities);

}  // namespace rw::content
