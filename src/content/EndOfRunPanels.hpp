// EndOfRunPanels: the two hidden panels a run ends on — the revival offer, shown while extra
// lives remain, and the game-over screen — built into a map scene's canvas for its
// GameController to show.
#pragma once

#include "content/MapSettings.hpp"
#include "platform/core/Handle.hpp"

namespace rw {
class GameObject;
class Transform;
class World;
}  // namespace rw

namespace rw::content {

struct EndOfRunPanels {
    Ref<GameObject> revival;
    Ref<GameObject> gameOver;
};

EndOfRunPanels BuildEndOfRunPanels(World& world, Transform& canvas, const MapSettings& map);

}  // namespace rw::content
