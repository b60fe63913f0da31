// TextureAtlas: every picture the game draws, packed into a few large textures so a frame needs
// only a handful of geometry calls. Each sprite is stored twice, as drawn and as a white
// silhouette (same alpha), so the "White" material is just other texture coordinates on the same
// texture. The first page also holds a white block (solid shapes: lines, particles, the vignette,
// panels) and an area for the glyphs of the font cache. A page's texture is made the first time
// something is drawn from it: a headless run that never draws packs every picture in the same
// places without ever holding a page's pixels. Private to the SDL backend.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rw::sdl {

/// One square texture of the atlas. What is packed onto it before it is first drawn waits in
/// memory and goes onto the texture, in the order it came, when the texture is made.
class AtlasPage {
public:
    AtlasPage(SDL_Renderer* renderer, int size, bool startsClear);
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;
    ~AtlasPage();

    /// The page's texture, made and filled on the first call; null if the renderer cannot make it.
    SDL_Texture* Texture();
    /// Whether the texture exists yet.
    bool Made() const { return _made; }

    /// Puts `width` × `height` RGBA pixels (rows `pitch` bytes apart) at (x, y).
    void Upload(int x, int y, int width, int height, const void* pixels, int pitch);
    /// Empties the rows from `top` down to the bottom of the page.
    void ClearFrom(int top);

private:
    struct Pending {
        SDL_Rect rect;
        std::vector<std::uint8_t> pixels;  // rows packed, width × 4 bytes each
    };

    SDL_Renderer* _renderer;
    int _size;
    bool _startsClear;
    bool _made = false;
    SDL_Texture* _texture = nullptr;
    std::vector<Pending> _pending;
};

/// Texture coordinates (0..1) of one picture on one page.
struct AtlasRegion {
    AtlasPage* page = nullptr;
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
        std::unique_ptr<AtlasPage> pixels;
        Shelf shelf;
        int limit = 0;  // rows below this belong to the glyph area (page 0)
    };

    Page& NewPage();
    std::optional<SDL_Point> Place(Page& page, Shelf& shelf, int top, int limit, int width, int height);
    AtlasRegion RegionOf(AtlasPage* page, int x, int y, int width, int height) const;

    SDL_Renderer* _renderer;
    int _pageSize;
    int _glyphTop;
    bool _pagesStartClear = false;  // the renderer's new textures are already transparent
    std::vector<Page> _pages;
    Shelf _glyphShelf;
    AtlasRegion _solid;
};

}  // namespace rw::sdl
