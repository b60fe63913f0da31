// GeometryBatch: the frame's triangles, gathered in draw order and handed to SDL in as few
// SDL_RenderGeometry calls as the textures allow — consecutive shapes on the same atlas page go
// out together, so a frame of thousands of sprites on one page is one call per run of that page.
// Private to the SDL backend.
#pragma once

#include "platform/sdl/TextureAtlas.hpp"

#include <SDL.h>

#include <vector>

namespace rw::sdl {

class GeometryBatch {
public:
    GeometryBatch();

    /// Starts a frame: nothing gathered, counters at zero.
    void Begin();

    /// A quad with corners in draw order top-left, top-right, bottom-right, bottom-left
    /// (output pixels), the region's texture coordinates and one colour.
    void Quad(const AtlasRegion& region, const SDL_FPoint corners[4], SDL_Color color, bool mirrorX = false);
    /// A quad with a colour per corner (solid shapes, gradients).
    void Quad(const AtlasRegion& region, const SDL_FPoint corners[4], const SDL_Color colors[4]);
    /// A triangle of the solid region with a colour per corner.
    void Triangle(const AtlasRegion& solid, const SDL_FPoint points[3], const SDL_Color colors[3]);

    /// A textured triangle (fans of radially filled images).
    void Triangle(AtlasPage* page, const SDL_FPoint points[3], const SDL_FPoint uv[3], SDL_Color color);

    /// Draws what was gathered since the last flush and empties the batch.
    void Flush(SDL_Renderer* renderer);

    /// SDL_RenderGeometry calls since Begin().
    int Calls() const { return _calls; }
    /// Quads and triangles gathered since Begin().
    int Shapes() const { return _shapes; }

private:
    void Use(AtlasPage* page);

    struct Run {
        AtlasPage* page;
        int firstIndex;
        int indexCount;
    };

    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<Run> _runs;
    int _calls = 0;
    int _shapes = 0;
};

}  // namespace rw::sdl
