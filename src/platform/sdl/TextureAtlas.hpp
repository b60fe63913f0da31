// TextureAtlas: every picture the game draws, packed into a few large textures so a frame needs
// only a handful of geometry calls. Each sprite is stored twice, as drawn and as a white
// silhouette (same alpha), so the "White" material is just other texture coordinates on the same
// texture. The first page also holds a white block (solid shapes: lines, particles, the vignette,
// panels) and an area for the glyphs of the font cache. Private to the SDL backend.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace rw::sdl {

/// Texture coordinates (0..1) of one picture on one page.
struct AtlasRegion {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;  // in texels
};

struct AtlasSprite {
    AtlasRegion normal;
    AtlasRegion white;
};

class TextureAtlas {
public:
    explicit TextureAtlas(SDL_Renderer* renderer, int pageSize = 2048);
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;
    ~TextureAtlas();

    /// Packs an image of `width` × `height` RGBA bytes (straight alpha, rows top first).
    /// Pictures larger than a page are refused (empty).
    std::optional<AtlasSprite> AddSprite(int width, int height, const std::uint8_t* rgba);

    /// A region of solid white, for shapes drawn with vertex colours.
    const AtlasRegion& Solid() const { return _solid; }

    /// Places a rendered glyph (any pixel format) in the glyph area; empty when it is full.
    std::optional<AtlasRegion> AddGlyph(SDL_Surface* glyph);
    /// Forgets every glyph so the area can be filled again.
    void ClearGlyphs();

    std::size_t PageCount() const { return _pages.size(); }

private:
    struct Shelf {
        int x = 0, y = 0, height = 0;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        Shelf shelf;
        int limit = 0;  // rows below this belong to the glyph area (page 0)
    };

    Page& NewPage();
    std::optional<SDL_Point> Place(Page& page, Shelf& shelf, int top, int limit, int width, int height);
    AtlasRegion RegionOf(SDL_Texture* texture, int x, int y, int width, int height) const;
    void Upload(SDL_Texture* texture, int x, int y, int width, int height, const void* pixels, int pitch);

    SDL_Renderer* _renderer;
    int _pageSize;
    int _glyphTop;
    bool _pagesStartClear = false;  // the renderer's new textures are already transparent
    std::vector<Page> _pages;
    Shelf _glyphShelf;
    AtlasRegion _solid;
};

}  // namespace rw::sdl
