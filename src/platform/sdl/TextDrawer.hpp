// TextDrawer: draws text laid out by the interface's TextLayout — horizontal and vertical
// alignment inside a rectangle, a colour per code point, an outline — and adds its glyphs from
// the font cache to the frame's batch. Draw() also reads UTF-8 with rich-text colour tags
// (<color=#ffcc00>…</color>, <color=red>; <b>, <i> and <size> are accepted and drawn plain) for
// the backend's own lines. Private to the SDL backend.
#pragma once

#include "platform/sdl/FontCache.hpp"
#include "platform/sdl/GeometryBatch.hpp"
#include "platform/ui/TextLayout.hpp"

#include <SDL.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw::sdl {

enum class TextAlign { Start, Center, End };

struct TextStyle {
    int pixelSize = 24;
    SDL_Color color{255, 255, 255, 255};
    TextAlign horizontal = TextAlign::Start;
    TextAlign vertical = TextAlign::Start;
    bool wrap = true;
    bool richText = true;
    /// Pixels; 0 draws no outline.
    int outline = 0;
    SDL_Color outlineColor{0, 0, 0, 255};
};

class TextDrawer {
public:
    TextDrawer(FontCache& fonts, GeometryBatch& batch);

    /// Draws `text` inside `box` (output pixels).
    void Draw(std::string_view text, const SDL_FRect& box, const TextStyle& style);
    /// Draws `layout` of `text` (code points, one colour each) inside `box`; the style gives the
    /// alignment and the outline, the layout the size.
    void DrawLayout(const TextLayout& layout, std::span<const char32_t> text, std::span<const SDL_Color> colors,
                    const SDL_FRect& box, const TextStyle& style);
    TextMetrics& Metrics();
    /// Width and height `text` takes on one line per paragraph (no wrapping).
    SDL_FPoint Measure(std::string_view text, int pixelSize);

private:
    struct Run {
        char32_t codepoint;
        SDL_Color color;
    };
    void Decode(std::string_view text, const TextStyle& style);
    void EmitLines(const TextLayout& layout, std::span<const char32_t> text, std::span<const SDL_Color> colors,
                   const SDL_FRect& box, const TextStyle& style, SDL_FPoint offset, const SDL_Color* only);

    FontCache& _fonts;
    GeometryBatch& _batch;
    std::vector<Run> _runs;
    std::vector<char32_t> _codepoints;
    std::vector<SDL_Color> _colors;
};

}  // namespace rw::sdl
