/*
 * Finds the largest allowed pixel size at which a text fits its box, and its lines at that size.
 * LayOutText breaks the text with Lines and checks the result with Inside, first at the requested
 * size, then at smaller ones. If even the smallest fails, it keeps that size and either lets the
 * text run over or cuts it with Ellipsize. Lines are index ranges into the caller's code points,
 * so they mean something only together with that same text.
 */
#include "platform/ui/TextLayout.hpp"

#include "platform/ui/TextMetrics.hpp"

#include <algorithm>
#include <optional>

namespace rw {
namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Measures ranges of one text at one pixel size. It borrows the text and the metrics, so both must
// outlive it.
class Measure {
public:
    Measure(std::span<const char32_t> text, int pixelSize, TextMetrics& metrics)
        : _text(text), _size(pixelSize), _metrics(metrics) {}

    int Width(std::size_t begin, std::size_t end) const {
        int width = 0;
        char32_t previous = 0;
        for (std::size_t i = begin; i < end; ++i) {
            width += Step(previous, _text[i]);
            previous = _text[i];
        }
        return width;
    }
    // A previous of 0 marks the start of a line, where there is nothing to kern against.
    int Step(char32_t previous, char32_t c) const {
        return (previous ? _metrics.Kerning(_size, previous, c) : 0) + _metrics.Advance(_size, c);
    }

private:
    std::span<const char32_t> _text;
    int _size;
    TextMetrics& _metrics;
};

std::size_t TrimEnd(std::span<const char32_t> text, std::size_t begin, std::size_t end) {
    while (end > begin && IsSpace(text[end - 1])) --end;
    return end;
}

/// The lines at one size: paragraphs split at '\n'; with `wrap`, greedily at the last space
/// that keeps a line inside `width` (a word wider than the line stands on a line of its own).
std::vector<TextLine> Lines(std::span<const char32_t> text, const Measure& measure, float width, bool wrap) {
    std::vector<TextLine> lines;
    std::size_t lineStart = 0;
    std::size_t lastBreak = 0;  // first code point after the last space of the line, 0: none
    int running = 0;
    char32_t previous = 0;
    // Runs one step past the last code point, so the last paragraph is closed like the others.
    // Empty text therefore gives one empty line, and a final '\n' adds one.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            const std::size_t end = TrimEnd(text, lineStart, i);
            lines.push_back({lineStart, end, measure.Width(lineStart, end)});
            lineStart = i + 1;
            lastBreak = 0;
            running = 0;
            previous = 0;
            continue;
        }
        const char32_t c = text[i];
        running += measure.Step(previous, c);
        previous = c;
        if (IsSpace(c)) {
            // A space never starts a wrap, even past the width, because spaces at a line's end are
            // trimmed away.
            lastBreak = i + 1;
            continue;
        }
        // Without a break inside the line there is nowhere to split, so a long word runs on. With
        // every glyph 10 wide and a width of 50, "ab cdef" reaches 60 at 'e'; the line "ab" is
        // pushed and the next starts at index 3.
        if (!wrap || static_cast<float>(running) <= width || lastBreak <= lineStart) continue;
        const std::size_t end = TrimEnd(text, lineStart, lastBreak);
        lines.push_back({lineStart, end, measure.Width(lineStart, end)});
        lineStart = lastBreak;
        while (lineStart < i && IsSpace(text[lineStart])) ++lineStart;
        // Measured afresh up to and including the current glyph, since the new line's first glyph
        // has no kerning before it.
        running = measure.Width(lineStart, i + 1);
        lastBreak = 0;
    }
    return lines;
}

bool Inside(const std::vector<TextLine>& lines, int lineHeight, const Vec2& box) {
    // A pixel of slack: boxes are fractional, measures whole.
    if (static_cast<float>(lineHeight) * static_cast<float>(lines.size()) > box.y + 1) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const TextLine& line) { return static_cast<float>(line.width) <= box.x + 1; });
}

/// Ends `line` in "…" so that it fits `width`, dropping code points (and trailing spaces).
void Ellipsize(TextLine& line, std::span<const char32_t> text, const Measure& measure, float width) {
    const int dots = measure.Step(0, TextLayout::kEllipsis);
    std::size_t end = line.end;
    // Trailing spaces go before each measurement, so the dots follow a word directly. If nothing
    // fits beside them, the line is left with the dots alone.
    while (end > line.begin) {
        end = TrimEnd(text, line.begin, end);
        if (static_cast<float>(measure.Width(line.begin, end) + dots) <= width + 1) break;
        --end;
    }
    line.end = end;
    line.width = measure.Width(line.begin, end) + dots;
    line.ellipsis = true;
}

}  // namespace

int TextLayout::Width() const {
    int width = 0;
    for (const TextLine& line : lines) width = std::max(width, line.width);
    return width;
}

TextLayout LayOutText(std::span<const char32_t> text, const TextLayoutRequest& request, TextMetrics& metrics) {
    const int largest = std::max(1, request.pixelSize);
    // A minimum above the requested size is lowered to it; the search below then has no sizes to
    // try.
    const int smallest = std::clamp(request.minPixelSize, 1, largest);
    auto at = [&](int size) {
        TextLayout layout;
        layout.pixelSize = size;
        layout.lineHeight = metrics.LineHeight(size);
        layout.lines = Lines(text, Measure(text, size, metrics), request.box.x, request.wrap);
        return layout;
    };
    TextLayout layout = at(largest);
    if (Inside(layout.lines, layout.lineHeight, request.box)) return layout;

    // Larger text never takes less room, so the largest size that fits is found by halving.
    int low = smallest, high = largest - 1;
    // Holds the last size that fitted, which is also the largest so far, as low only rises after a
    // fit. For sizes 10 to 23 where 15 is the largest that fits, the trials are 16, 12, 14 and 15.
    std::optional<TextLayout> best;
    while (low <= high) {
        const int middle = (low + high) / 2;
        TextLayout trial = at(middle);
        if (Inside(trial.lines, trial.lineHeight, request.box)) {
            best = std::move(trial);
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    if (best) {
        best->shrunk = true;
        return std::move(*best);
    }

    layout = at(smallest);
    layout.shrunk = smallest < largest;
    if (!request.ellipsis) {
        layout.overflows = true;
        return layout;
    }
    const Measure measure(text, smallest, metrics);
    // Whole lines that fit, with the same pixel of slack as Inside and never fewer than one: a box
    // 50 high with lines of 20 gives 51 / 20, so 2.
    const auto room = static_cast<std::size_t>(
        std::max(1.0f, (request.box.y + 1) / static_cast<float>(std::max(1, layout.lineHeight))));
    if (layout.lines.size() > room) {
        layout.lines.resize(room);
        // The last kept line gets the dots even if it fits by itself, to show that lines after it
        // were dropped.
        Ellipsize(layout.lines.back(), text, measure, request.box.x);
        layout.truncated = true;
    }
    for (TextLine& line : layout.lines) {
        if (static_cast<float>(line.width) > request.box.x + 1) {
            Ellipsize(line, text, measure, request.box.x);
            layout.truncated = true;
        }
    }
    // A box lower than one line still shows that line.
    layout.overflows = static_cast<float>(layout.Height()) > request.box.y + 1;
    return layout;
}

}  // namespace rw
