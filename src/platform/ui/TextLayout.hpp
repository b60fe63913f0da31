// TextLayout: how a text sits in its rectangle — the pixel size it is drawn at and its lines.
// The usual tools, in order: wrap at spaces inside the box, shrink the size step by step down
// to the smallest allowed, and as the last resort end the last line that fits in "…". The
// backend draws the lines as laid out here; tests lay texts out with the real font's measures
// to find texts that do not fit.
#pragma once

#include "platform/core/Math.hpp"

#include <cstddef>
#include <span>
#include <vector>

namespace rw {

class TextMetrics;

struct TextLayoutRequest {
    /// The box in pixels.
    Vec2 box{0, 0};
    int pixelSize = 24;
    /// The smallest size shrinking may reach; at or above pixelSize the text never shrinks.
    int minPixelSize = 24;
    bool wrap = true;
    /// Cut what still does not fit and end it in "…"; otherwise let it run over the box.
    bool ellipsis = true;
};

struct TextLine {
    /// Code points [begin, end) of the text, then "…" when `ellipsis`.
    std::size_t begin = 0;
    std::size_t end = 0;
    int width = 0;
    bool ellipsis = false;
};

struct TextLayout {
    static constexpr char32_t kEllipsis = U'\u2026';

    int pixelSize = 0;
    int lineHeight = 0;
    std::vector<TextLine> lines;
    /// Drawn smaller than asked.
    bool shrunk = false;
    /// Some of the text was cut and replaced by "…".
    bool truncated = false;
    /// Part of what is drawn lies outside the box (only when the ellipsis is not allowed).
    bool overflows = false;

    int Width() const;
    int Height() const { return lineHeight * static_cast<int>(lines.size()); }
    /// Shown whole inside the box, at whatever size.
    bool Fits() const { return !truncated && !overflows; }
};

TextLayout LayOutText(std::span<const char32_t> text, const TextLayoutRequest& request, TextMetrics& metrics);

}  // namespace rw
