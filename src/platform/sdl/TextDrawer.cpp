#include "platform/sdl/TextDrawer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rw::sdl {
namespace {

std::optional<SDL_Color> ParseColor(std::string_view value, Uint8 alpha) {
    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        unsigned bits = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), bits, 16);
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

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

char32_t NextCodepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size()) {
        ++at;
        return 0xfffd;
    }
    char32_t code = extra == 0 ? lead : lead & (0x3f >> extra);
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xc0) != 0x80) {
            ++at;
            return 0xfffd;
        }
        code = (code << 6) | (next & 0x3f);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return code;
}

TextDrawer::TextDrawer(FontCache& fonts, GeometryBatch& batch) : _fonts(fonts), _batch(batch) {
    _runs.reserve(1024);
    _lines.reserve(64);
}

void TextDrawer::Decode(std::string_view text, const TextStyle& style) {
    _runs.clear();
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
                if (known) {
                    at = close + 1;
                    continue;
                }
            }
        }
        _runs.push_back({NextCodepoint(text, at), colors.back()});
    }
}

int TextDrawer::Advance(int pixelSize, std::size_t begin, std::size_t end) {
    int width = 0;
    char32_t previous = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = _runs[i].codepoint;
        width += _fonts.Kerning(pixelSize, previous, c) + _fonts.GetGlyph(pixelSize, c).advance;
        previous = c;
    }
    return width;
}

void TextDrawer::Wrap(int pixelSize, float width, bool wrap) {
    _lines.clear();
    std::size_t lineStart = 0;
    std::size_t i = 0;
    while (i <= _runs.size()) {
        if (i == _runs.size() || _runs[i].codepoint == '\n') {
            _lines.push_back({lineStart, i, Advance(pixelSize, lineStart, i)});
            lineStart = i + 1;
            ++i;
            continue;
        }
        if (wrap && !IsSpace(_runs[i].codepoint) && Advance(pixelSize, lineStart, i + 1) > width && i > lineStart) {
            // Break at the last space of the line; a word longer than the line breaks where it must.
            std::size_t cut = i;
            for (std::size_t j = i; j > lineStart; --j) {
                if (IsSpace(_runs[j - 1].codepoint)) {
                    cut = j;
                    break;
                }
            }
            std::size_t end = cut;
            while (end > lineStart && IsSpace(_runs[end - 1].codepoint)) --end;
            _lines.push_back({lineStart, end, Advance(pixelSize, lineStart, end)});
            lineStart = cut;
            i = cut;
            continue;
        }
        ++i;
    }
}

SDL_FPoint TextDrawer::Measure(std::string_view text, int pixelSize) {
    Decode(text, TextStyle{pixelSize});
    Wrap(pixelSize, 0, false);
    int width = 0;
    for (const Line& line : _lines) width = std::max(width, line.width);
    return {static_cast<float>(width), static_cast<float>(_lines.size()) * static_cast<float>(_fonts.LineHeight(pixelSize))};
}

void TextDrawer::Draw(std::string_view text, const SDL_FRect& box, const TextStyle& style) {
    if (text.empty() || style.pixelSize <= 0) return;
    Decode(text, style);
    Layout(box, style);
}

void TextDrawer::DrawRuns(const std::vector<std::pair<std::string_view, SDL_Color>>& runs, const SDL_FRect& box,
                          const TextStyle& style) {
    if (style.pixelSize <= 0) return;
    _runs.clear();
    for (const auto& [text, color] : runs) {
        for (std::size_t at = 0; at < text.size();) _runs.push_back({NextCodepoint(text, at), color});
    }
    if (!_runs.empty()) Layout(box, style);
}

void TextDrawer::Layout(const SDL_FRect& box, const TextStyle& style) {
    Wrap(style.pixelSize, box.w, style.wrap);
    const float lineHeight = static_cast<float>(_fonts.LineHeight(style.pixelSize));
    const float height = lineHeight * static_cast<float>(_lines.size());
    auto aligned = [](TextAlign align, float start, float room, float used) {
        switch (align) {
            case TextAlign::Start: return start;
            case TextAlign::Center: return start + (room - used) * 0.5f;
            case TextAlign::End: return start + room - used;
        }
        return start;
    };
    float y = std::round(aligned(style.vertical, box.y, box.h, height));
    for (const Line& line : _lines) {
        // Whole pixels keep the cached glyphs sharp under nearest-neighbour sampling.
        float x = std::round(aligned(style.horizontal, box.x, box.w, static_cast<float>(line.width)));
        char32_t previous = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Run& run = _runs[i];
            x += static_cast<float>(_fonts.Kerning(style.pixelSize, previous, run.codepoint));
            const FontCache::Glyph& glyph = _fonts.GetGlyph(style.pixelSize, run.codepoint);
            if (glyph.visible) {
                const float w = static_cast<float>(glyph.region.width), h = static_cast<float>(glyph.region.height);
                const SDL_FPoint corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
                _batch.Quad(glyph.region, corners, run.color);
            }
            x += static_cast<float>(glyph.advance);
            previous = run.codepoint;
        }
        y += lineHeight;
    }
}

}  // namespace rw::sdl
