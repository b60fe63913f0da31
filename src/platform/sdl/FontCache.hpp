// FontCache: the interface font (DejaVu Sans) at every pixel size the frame asks for, with each
// glyph rendered once by SDL2_ttf into the atlas's glyph area and reused from then on. When the
// area fills up (many sizes, many scripts) it is emptied at the start of the next frame and
// filled again with what is on screen. Private to the SDL backend.
#pragma once

#include "platform/sdl/TextureAtlas.hpp"

#include <SDL_ttf.h>

#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace rw::sdl {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FontCache {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kFontPackage = "fonts-dejavu-core";

    struct Glyph {
        AtlasRegion region;  // texture of the glyph box (the font's full line height)
        int advance = 0;
        bool visible = false;  // false for spaces and for glyphs that did not fit this frame
    };

    /// Opens the font file once to check it; throws FontError naming the package when missing.
    FontCache(TextureAtlas& atlas, std::string fontPath = kDefaultFont);
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    /// Call at the start of a frame: empties the glyph area if it ran full last frame.
    void BeginFrame();

    const Glyph& GetGlyph(int pixelSize, char32_t codepoint);
    int LineHeight(int pixelSize);
    int Kerning(int pixelSize, char32_t previous, char32_t next);

private:
    struct Size {
        TTF_Font* font = nullptr;
        std::unordered_map<char32_t, Glyph> glyphs;
    };

    Size& SizeFor(int pixelSize);

    TextureAtlas& _atlas;
    std::string _path;
    std::map<int, Size> _sizes;
    bool _full = false;
};

}  // namespace rw::sdl
