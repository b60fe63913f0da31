// FontCache: the interface font (DejaVu Sans) at every pixel size the frame asks for, with each
// glyph rendered once by SDL2_ttf (from the faces of FontMetrics, which lays the text out) into
// the atlas's glyph area and reused from then on. When the
// area fills up (many sizes, many scripts) it is emptied at the start of the next frame and
// filled again with what is on screen. Private to the SDL backend.
#pragma once

#include "platform/sdl/TextureAtlas.hpp"

#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace rw::sdl {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FontMetrics;

class FontCache {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kFontPackage = "fonts-dejavu-core";

    struct Glyph {
        AtlasRegion region;  // texture of the glyph box (the font's full line height)
        int advance = 0;
        bool visible = false;  // false for spaces and for glyphs that did not fit this frame
    };

    FontCache(TextureAtlas& atlas, FontMetrics& metrics);
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// Call at the start of a frame: empties the glyph area if it ran full last frame.
    void BeginFrame();

    const Glyph& GetGlyph(int pixelSize, char32_t codepoint);
    int LineHeight(int pixelSize);
    int Kerning(int pixelSize, char32_t previous, char32_t next);

    FontMetrics& Metrics() { return _metrics; }

private:
    TextureAtlas& _atlas;
    FontMetrics& _metrics;
    std::map<int, std::unordered_map<char32_t, Glyph>> _sizes;
    bool _full = false;
};

}  // namespace rw::sdl
