/*
 * Looks up glyph pictures by pixel size and codepoint, rendering a missing one through the face
 * from FontMetrics and storing it in the atlas. Advances, kerning and line heights come straight
 * from FontMetrics. Running out of atlas room only sets a flag, and BeginFrame does the emptying,
 * so regions already handed out in a frame stay valid until it ends.
 */
#include "platform/sdl/FontCache.hpp"

#include "platform/sdl/FontMetrics.hpp"

#include <SDL_ttf.h>

namespace rw::sdl {

FontCache::FontCache(TextureAtlas& atlas, FontMetrics& metrics) : _atlas(atlas), _metrics(metrics) {}

void FontCache::BeginFrame() {
    if (!_full) return;
    _full = false;
    // The cached regions point into the area being emptied, so the atlas and the maps have to be
    // cleared together.
    _atlas.ClearGlyphs();
    for (auto& [size, glyphs] : _sizes) glyphs.clear();
}

const FontCache::Glyph& FontCache::GetGlyph(int pixelSize, char32_t codepoint) {
    auto& glyphs = _sizes[pixelSize];
    if (const auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
    Glyph glyph;
    glyph.advance = _metrics.Advance(pixelSize, codepoint);
    if (TTF_Font* font = _metrics.Face(pixelSize)) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        const bool known =
            TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), &minX, &maxX, &minY, &maxY, &advance) == 0;
        // A glyph with no ink, such as a space, is cached with its advance alone.
        if (known && maxX > minX && maxY > minY) {
            // Rendered white so that the vertex colour alone decides the colour on screen.
            SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
            if (surface) {
                if (auto region = _atlas.AddGlyph(surface)) {
                    glyph.region = *region;
                    glyph.visible = true;
                } else {
                    // Not cached: asked again next frame, after the area has been emptied.
                    _full = true;
                    SDL_FreeSurface(surface);
                    // One shared object stands in for glyphs that did not fit; the reference is
                    // overwritten by the next such miss.
                    static Glyph missing;
                    missing = Glyph{};
                    missing.advance = glyph.advance;
                    return missing;
                }
                SDL_FreeSurface(surface);
            }
        }
    }
    return glyphs.emplace(codepoint, glyph).first->second;
}

int FontCache::LineHeight(int pixelSize) { return _metrics.LineHeight(pixelSize); }

int FontCache::Kerning(int pixelSize, char32_t previous, char32_t next) {
    return _metrics.Kerning(pixelSize, previous, next);
}

}  // namespace rw::sdl
