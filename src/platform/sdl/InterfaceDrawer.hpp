// InterfaceDrawer: the interface over the world — every image (sprite or plain colour, simple
// or filled horizontally, vertically or radially) and text of the UiSystem's draw list, placed
// in the letterboxed view; the debug overlay's collider circles too. The on-screen joystick and
// the advertisement overlay are interface elements like any other, so they arrive here the same
// way. Private to the SDL backend.
#pragma once

#include "platform/sdl/GeometryBatch.hpp"
#include "platform/sdl/TextDrawer.hpp"
#include "platform/sdl/TextureAtlas.hpp"
#include "platform/ui/UiSystem.hpp"

#include <SDL.h>

#include <vector>

namespace rw {
class World;
}

namespace rw::sdl {

class WorldDrawer;

class InterfaceDrawer {
public:
    InterfaceDrawer(TextureAtlas& atlas, GeometryBatch& batch, TextDrawer& text, const WorldDrawer& world);

    /// Draws the interface into `viewport`, whose size the UiSystem lays out for.
    void Draw(World& world, const SDL_FRect& viewport, float scale);
    /// Every enabled circle collider as an outline, through the world camera of this frame.
    void DrawColliders(const World& world);

private:
    void DrawImage(const UiSystem::DrawItem& item);
    void DrawText(const UiSystem::DrawItem& item);
    /// The keyboard's focus: a frame round the focused element (`scale`: pixels per canvas unit).
    void DrawFocus(const Rect& rect, float scale);

    TextureAtlas& _atlas;
    GeometryBatch& _batch;
    TextDrawer& _text;
    const WorldDrawer& _world;
    SDL_FPoint _origin{0, 0};
    std::vector<UiSystem::DrawItem> _items;
    std::vector<SDL_Color> _colors;
};

}  // namespace rw::sdl
