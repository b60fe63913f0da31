/*
 * Supplies estimated glyph measures when the world has no font service, and decodes the UTF-8 that
 * layout works on.
 */
#include "platform/ui/TextMetrics.hpp"

#include "platform/core/World.hpp"

#include <cmath>

namespace rw {

TextMetrics& TextMetrics::Of(const World& world) {
    if (TextMetrics* metrics = world.Service<TextMetrics>()) return *metrics;
    // One shared instance is enough, as the estimate keeps no state.
    static EstimatedTextMetrics estimate;
    return estimate;
}

int EstimatedTextMetrics::Advance(int pixelSize, char32_t codepoint) {
    if (codepoint == '\n') return 0;
    // About DejaVu Sans's average: narrow for spaces, wide enough for most words.
    const float em = codepoint == ' ' ? 0.32f : 0.6f;
    return static_cast<int>(std::lround(em * static_cast<float>(pixelSize)));
}

int EstimatedTextMetrics::LineHeight(int pixelSize) {
    return static_cast<int>(std::lround(1.17f * static_cast<float>(pixelSize)));
}

char32_t NextCodepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
    // A bad lead byte or a sequence cut off by the end consumes one byte, so decoding always moves
    // on. The caller must pass an `at` inside the text.
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size()) {
        ++at;
        return 0xfffd;
    }
    // The mask keeps the lead byte's payload: E2 80 A6 starts as 2, becomes 0x80, then 0x2026.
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

}  // namespace rw
