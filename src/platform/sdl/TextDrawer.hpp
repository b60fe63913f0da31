// TextDrawer: lays out interface text — UTF-8, word wrap inside a rectangle, horizontal and
// vertical alignment, rich-text colour tags (<color=#ffcc00>…</color>, <color=red>; <b>, <i>
// and <size> are accepted and drawn plain) — and adds its glyphs from the font cache to the
// frame's batch. Private to the SDL backend.
#pragma once

#include "platform/sdl/FontCache.hpp"
#include "platform/sdl/GeometryBatch.hpp"

#include <SDL.h>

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
};

class TextDrawer {
public:
    TextDrawer(FontCache& fonts, GeometryBatch& batch);

    /// Draws `text` inside `box` (output pixels).
    void Draw(std::string_view text, const SDL_FRect& box, const TextStyle& style);
    /// Draws text already split into coloured runs (the interface's parsed rich text).
    void DrawRuns(const std::vector<std::pair<std::string_view, SDL_Color>>& runs, const SDL_FRect& box,
                  const TextStyle& style);
    /// Width and height `text` takes on one line per paragraph (no wrapping).
    SDL_FPoint Measure(std::string_view text, int pixelSize);

private:
    struct Run {
        char32_t codepoint;
        SDL_Color color;
    };
    struct Line {
        std::size_t begin = 0, end = 0;  // into _runs
        int width = 0;
    };

    void Decode(std::string_view text, const TextStyle& style);
    void Layout(const SDL_FRect& box, const TextStyle& style);
    void Wrap(int pixelSize, float width, bool wrap);
    int Advance(int pixelSize, std::size_t begin, std::size_t end);

    FontCache& _fonts;
    GeometryBatch& _batch;
    std::vector<Run> _runs;
    std::vector<Line> _lines;
};

/// Decodes one UTF-8 code point at `at` (advancing it); U+FFFD for a malformed byte.
char32_t NextCodepoint(std::string_view text, std::size_t& at);

}  // namespace rw::sdl
