// TestScene: a small scene of the app's own, "Test", for checking the backend end to end: a
// sprite, the same sprite in the "White" silhouette material, an interface text, a button that
// can be tapped, a button covered by a blocking panel, and the vignette at full strength.
// Used by the screenshot tests and the README picture; not part of the game.
#pragma once

#include "app/StateLine.hpp"

namespace rw {
class World;
}

namespace rw::app {

inline constexpr const char* kTestSceneName = "Test";
/// Build index of the test scene: far from the game's own (menu 0, maps from 1).
inline constexpr int kTestSceneIndex = 9000;

void RegisterTestScene(World& world);
/// Adds the scene's field `test` ({"taps":N}) to the state line.
void AddTestSceneFields(StateLine& line);

}  // namespace rw::app
