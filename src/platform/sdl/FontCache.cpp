#include "platform/sdl/FontCache.hpp"

#include <algorithm>
#include <filesystem>

namespace rw::sdl {
namespace {

constexpr int kMinSize = 4;
constexpr int kMaxSize = 256;

}  // namespace

FontCache::FontCache(TextureAtlas& atlas, std::string fontPath) : _atlas(atlas), _path(std::move(fontPath)) {
    if (!std::filesystem::is_regular_file(_path)) {
        throw FontError("the font " + _path + " is missing; install the Debian package " + kFontPackage);
    }
    TTF_Font* probe = TTF_OpenFont(_path.c_str(), 16);
    if (!probe) {
        throw FontError("the font " + _path + " cannot be read (" + TTF_GetError() + "); reinstall the Debian package " +
                        kFontPackage);
    }
    _sizes[16].font = probe;
}

FontCache::~FontCache() {
    for (auto& [size, entry] : _sizes) TTF_CloseFont(entry.font);
}

void FontCache::BeginFrame() {
    if (!_full) return;
    _full = false;
    _atlas.ClearGlyphs();
    for (auto& [size, entry] : _sizes) entry.glyphs.clear();
}

FontCache::Size& FontCache::SizeFor(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    Size& entry = _sizes[pixelSize];
    if (!entry.font) {
        entry.font = TTF_OpenFont(_path.c_str(), pixelSize);
        if (entry.font) TTF_SetFontHinting(entry.font, TTF_HINTING_LIGHT);
    }
    return entry;
}

const FontCache::Glyph& FontCache::GetGlyph(int pixelSize, char32_t codepoint) {
    Size& entry = SizeFor(pixelSize);
    if (const auto it = entry.glyphs.find(codepoint); it != entry.glyphs.end()) return it->second;
    Glyph glyph;
    if (entry.font) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(entry.font, static_cast<Uint32>(codepoint), &minX, &maxX, &minY, &maxY, &advance) == 0) {
            glyph.advance = advance;
        }
        if (maxX > minX && maxY > minY) {
            SDL_Surface* surface =
                TTF_RenderGlyph32_Blended(entry.font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
            if (surface) {
                if (auto region = _atlas.AddGlyph(surface)) {
                    glyph.region = *region;
                    glyph.visible = true;
                } else {
                    // Not cached: asked again next frame, after the area has been emptied.
                    _full = true;
                    SDL_FreeSurface(surface);
                    static const Glyph kMissing{};
                    return kMissing;
                }
                SDL_FreeSurface(surface);
            }
        }
    }
    return entry.glyphs.emplace(codepoint, glyph).first->second;
}

int FontCache::LineHeight(int pixelSize) {
    Size& entry = SizeFor(pixelSize);
    return entry.font ? TTF_FontLineSkip(entry.font) : pixelSize;
}

int FontCache::Kerning(int pixelSize, char32_t previous, char32_t next) {
    Size& entry = SizeFor(pixelSize);
    if (!entry.font || previous == 0) return 0;
    return TTF_GetFontKerningSizeGlyphs32(entry.font, static_cast<Uint32>(previous), static_cast<Uint32>(next));
}

}  // namespace rw::sdl
