// TextMetrics: what the interface font measures — a glyph's advance, the kerning between two
// glyphs and the line height, in whole pixels at a pixel size. The backend provides the real
// font's measures as a world service; without one (engine tests, tools) an estimate stands in,
// so layout runs everywhere and only its exact widths depend on the font.
#pragma once

#include <string_view>

namespace rw {

class World;

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int Advance(int pixelSize, char32_t codepoint) = 0;
    virtual int Kerning(int pixelSize, char32_t previous, char32_t next) = 0;
    virtual int LineHeight(int pixelSize) = 0;

    /// The world's measures, or the estimate when the world has none.
    static TextMetrics& Of(const World& world);
};

/// Every glyph a fixed fraction of the size wide; for worlds without a font.
class EstimatedTextMetrics : public TextMetrics {
public:
    int Advance(int pixelSize, char32_t codepoint) override;
    int Kerning(int, char32_t, char32_t) override { return 0; }
    int LineHeight(int pixelSize) override;
};

/// Decodes one UTF-8 code point at `at` (advancing it); U+FFFD for a malformed byte.
char32_t NextCodepoint(std::string_view text, std::size_t& at);

}  // namespace rw
