/*
 * Turns UTF-8 text, or a layout made elsewhere, into textured quads in the shared batch. Draw and
 * Measure go through Decode, which strips the tags and fills the code point and colour buffers,
 * and then through the layout; DrawLayout enters after that step with the caller's own arrays.
 * Drawing ends in EmitLines, run once per pass. The decode buffers are members reused between
 * calls, so their contents last only until the next Draw or Measure.
 */
#include "platform/sdl/TextDrawer.hpp"

#include "platform/sdl/FontMetrics.hpp"
#include "platform/ui/TextMetrics.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rw::sdl {
namespace {

// Accepts #RRGGBB, #RRGGBBAA or a lower-case name from the table, with or without double quotes.
// An alpha in the text wins over the caller's: #ff8000 with alpha 128 gives {255, 128, 0, 128}.
// Anything else is empty, which makes Decode print the tag as text.
std::optional<SDL_Color> ParseColor(std::string_view value, Uint8 alpha) {
    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        unsigned bits = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), bits, 16);
        // from_chars stops at the first character that is no hex digit, so the end is checked too:
        // "12345g" would otherwise pass as 0x12345.
        if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
        if (value.size() == 6) return SDL_Color{Uint8(bits >> 16), Uint8(bits >> 8), Uint8(bits), alpha};
        if (value.size() == 8) return SDL_Color{Uint8(bits >> 24), Uint8(bits >> 16), Uint8(bits >> 8), Uint8(bits)};
        return std::nullopt;
    }
    struct Named {
        std::string_view name;
        SDL_Color color;
    };
    static constexpr Named kNamed[] = {
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},      {"red", {255, 0, 0, 255}},
        {"green", {0, 255, 0, 255}},     {"blue", {0, 0, 255, 255}},     {"yellow", {255, 235, 4, 255}},
        {"orange", {255, 165, 0, 255}},  {"purple", {160, 32, 240, 255}}, {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}},  {"cyan", {0, 255, 255, 255}},   {"magenta", {255, 0, 255, 255}},
    };
    for (const Named& named : kNamed) {
        if (named.name == value) return SDL_Color{named.color.r, named.color.g, named.color.b, alpha};
    }
    return std::nullopt;
}

}  // namespace

TextDrawer::TextDrawer(FontCache& fonts, GeometryBatch& batch) : _fonts(fonts), _batch(batch) {
    _runs.reserve(1024);
    _codepoints.reserve(1024);
    _colors.reserve(1024);
}

void TextDrawer::Decode(std::string_view text, const TextStyle& style) {
    _runs.clear();
    // The style's colour is the bottom of the stack and is never popped, so back() is valid even
    // after surplus closing tags.
    std::vector<SDL_Color> colors{style.color};
    std::size_t at = 0;
    while (at < text.size()) {
        if (style.richText && text[at] == '<') {
            const auto close = text.find('>', at);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(at + 1, close - at - 1);
                bool known = true;
                if (tag.substr(0, 6) == "color=") {
                    if (const auto color = ParseColor(tag.substr(6), style.color.a)) {
                        colors.push_back(*color);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (!(tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag.substr(0, 5) == "size=" ||
                             tag == "/size")) {
                    known = false;
                }
                // A known tag is skipped whole; an unknown one, or a '<' with no '>' after it,
                // falls through and its characters are drawn as they stand.
                if (known) {
                    at = close + 1;
                    continue;
                }
            }
        }
        _runs.push_back({NextCodepoint(text, at), colors.back()});
    }
    _codepoints.clear();
    _colors.clear();
    for (const Run& run : _runs) {
        _codepoints.push_back(run.codepoint);
        _colors.push_back(run.color);
    }
}

TextMetrics& TextDrawer::Metrics() { return _fonts.Metrics(); }

// Known tags take no width, since the default style has rich text on. The huge box with wrapping
// off keeps the box from limiting the result.
SDL_FPoint TextDrawer::Measure(std::string_view text, int pixelSize) {
    TextStyle style;
    style.pixelSize = pixelSize;
    Decode(text, style);
    TextLayoutRequest request;
    request.box = {1e9f, 1e9f};
    request.pixelSize = request.minPixelSize = pixelSize;
    request.wrap = false;
    const TextLayout layout = LayOutText(_codepoints, request, _fonts.Metrics());
    return {static_cast<float>(layout.Width()), static_cast<float>(layout.Height())};
}

void TextDrawer::Draw(std::string_view text, const SDL_FRect& box, const TextStyle& style) {
    if (text.empty() || style.pixelSize <= 0) return;
    Decode(text, style);
    TextLayoutRequest request;
    request.box = {box.w, box.h};
    request.pixelSize = request.minPixelSize = style.pixelSize;
    request.wrap = style.wrap;
    request.ellipsis = false;
    const TextLayout layout = LayOutText(_codepoints, request, _fonts.Metrics());
    DrawLayout(layout, _codepoints, _colors, box, style);
}

void TextDrawer::DrawLayout(const TextLayout& layout, std::span<const char32_t> text,
                            std::span<const SDL_Color> colors, const SDL_FRect& box, const TextStyle& style) {
    if (layout.lines.empty() || layout.pixelSize <= 0) return;
    if (style.outline > 0) {
        // The outline is the text itself, in the outline colour, around each glyph's place.
        const float o = static_cast<float>(style.outline);
        const SDL_FPoint around[8] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, -o}, {-o, o}, {o, o}};
        // With an outline of 2, eight copies are shifted by 2 pixels to the sides and corners; the
        // text pass must follow them, or they would cover it.
        for (const SDL_FPoint& offset : around) EmitLines(layout, text, colors, box, style, offset, &style.outlineColor);
    }
    EmitLines(layout, text, colors, box, style, {0, 0}, nullptr);
}

void TextDrawer::EmitLines(const TextLayout& layout, std::span<const char32_t> text, std::span<const SDL_Color> colors,
                           const SDL_FRect& box, const TextStyle& style, SDL_FPoint offset, const SDL_Color* only) {
    const int size = layout.pixelSize;
    const float lineHeight = static_cast<float>(layout.lineHeight);
    // A text of 50 in a room of 200 from 100 starts at 100, 175 or 250. One larger than the room
    // sticks out on both sides when centred.
    auto aligned = [](TextAlign align, float start, float room, float used) {
        switch (align) {
            case TextAlign::Start: return start;
            case TextAlign::Center: return start + (room - used) * 0.5f;
            case TextAlign::End: return start + room - used;
        }
        return start;
    };
    const SDL_Color fallback = colors.empty() ? style.color : colors.back();
    auto colorAt = [&](std::size_t i) {
        if (only) {
            SDL_Color c = *only;
            const SDL_Color own = i < colors.size() ? colors[i] : fallback;
            // Scaling by the character's own alpha lets the outline fade with the text: 128 over a
            // character at 128 gives 64.
            c.a = static_cast<Uint8>(c.a * own.a / 255);
            return c;
        }
        return i < colors.size() ? colors[i] : fallback;
    };
    auto glyph = [&](float& x, float y, char32_t& previous, char32_t c, SDL_Color color) {
        // Kerning belongs to the pair, so it is added before the glyph is placed; the advance
        // follows whether or not there is anything to draw, which is how blanks take up room.
        x += static_cast<float>(_fonts.Kerning(size, previous, c));
        const FontCache::Glyph& g = _fonts.GetGlyph(size, c);
        if (g.visible) {
            const float w = static_cast<float>(g.region.width), h = static_cast<float>(g.region.height);
            const SDL_FPoint corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            _batch.Quad(g.region, corners, color);
        }
        x += static_cast<float>(g.advance);
        previous = c;
    };
    // The offset is added after rounding, so the outline copies keep their exact distance from the
    // text.
    float y = std::round(aligned(style.vertical, box.y, box.h, static_cast<float>(layout.Height()))) + offset.y;
    for (const TextLine& line : layout.lines) {
        // Whole pixels keep the cached glyphs sharp under nearest-neighbour sampling.
        float x = std::round(aligned(style.horizontal, box.x, box.w, static_cast<float>(line.width))) + offset.x;
        char32_t previous = 0;
        for (std::size_t i = line.begin; i < line.end && i < text.size(); ++i) glyph(x, y, previous, text[i], colorAt(i));
        // The ellipsis takes the colour of the last character kept on its line; the test keeps an
        // end of 0 from wrapping to a huge index.
        if (line.ellipsis) glyph(x, y, previous, TextLayout::kEllipsis, colorAt(line.end > 0 ? line.end - 1 : 0));
        y += lineHeight;
    }
}

}  // namespace rw::sdl
