/*
 * Turns a tagged string into plain text, coloured runs and code points, and caches its layout.
 * Parsing is lazy: SetText only marks the text dirty, and the const getters call Parse when the
 * text or richText has changed since. Runs count bytes of the plain text, while the lines of a
 * TextLayout count code points, so the two must not be mixed.
 */
#include "platform/ui/Text.hpp"

#include "platform/ui/TextMetrics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace rw {
namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at the start of `s`: the colour and the tag length.
std::optional<std::pair<Color, std::size_t>> OpeningTag(std::string_view s) {
    constexpr std::string_view kOpen = "<color=#";
    if (s.substr(0, kOpen.size()) != kOpen) return std::nullopt;
    const std::size_t close = s.find('>', kOpen.size());
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view hex = s.substr(kOpen.size(), close - kOpen.size());
    // Only even lengths pass, so hex[i + 1] below stays in range. With six digits the alpha keeps
    // its preset 1.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::array<float, 4> channels{0, 0, 0, 1};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = Hex(hex[i]);
        const int lo = Hex(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return std::make_pair(Color{channels[0], channels[1], channels[2], channels[3]}, close + 1);
}

}  // namespace

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
    // The version is part of the layout key, so raising it makes the next Layout call lay the text
    // out again.
    ++_version;
}

const std::string& Text::PlainText() const {
    if (_dirty || _parsedRich != richText) Parse();
    return _plain;
}

const std::vector<TextRun>& Text::Runs() const {
    if (_dirty || _parsedRich != richText) Parse();
    return _runs;
}

// The view points into _plain, so it holds only until the next parse.
std::string_view Text::RunText(const TextRun& run) const {
    const std::string& plain = PlainText();
    if (run.begin >= plain.size()) return {};
    return std::string_view(plain).substr(run.begin, run.length);
}

Color Text::RunColor(const TextRun& run) const {
    if (!run.hasColor) return color;
    return {run.color.r, run.color.g, run.color.b, run.color.a * color.a};
}

const std::u32string& Text::Codepoints() const {
    PlainText();
    return _codepoints;
}

const TextLayout& Text::Layout(const Vec2& boxPixels, float pixelsPerUnit, TextMetrics& metrics) const {
    // Called for its parse: _codepoints must be current before it is laid out.
    PlainText();
    // The version and richText share one number: version 3 gives 7 with rich text and 6 without.
    // Versions start at 1, so the default key, with version 0, never matches.
    const LayoutKey key{boxPixels, pixelsPerUnit, fontSize, minFontSize, wrap, ellipsis, &metrics,
                        _version * 2 + (richText ? 1 : 0)};
    if (key == _layoutKey) return _layout;
    TextLayoutRequest request;
    request.box = boxPixels;
    // Rounded to whole pixels and at least 1: size 28 at 1.5 pixels per unit gives 42.
    request.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    request.minPixelSize = minFontSize > 0 ? std::max(1, static_cast<int>(std::lround(minFontSize * pixelsPerUnit)))
                                           : request.pixelSize;
    request.wrap = wrap;
    request.ellipsis = ellipsis;
    _layout = LayOutText(_codepoints, request, metrics);
    _layoutKey = key;
    return _layout;
}

void Text::Parse() const {
    _plain.clear();
    _runs.clear();
    constexpr std::string_view kClose = "</color>";
    std::vector<Color> stack;
    TextRun current;
    // Ends the current run at the plain text's end and opens the next in the stack's top colour,
    // so the stack must change before the call. "a<color=#FF0000>b</color>c" gives three runs of
    // length 1, starting at 0, 1 and 2, the middle one red. Empty runs are dropped.
    auto flush = [&] {
        current.length = _plain.size() - current.begin;
        if (current.length > 0) _runs.push_back(current);
        current.begin = _plain.size();
        current.hasColor = !stack.empty();
        if (current.hasColor) current.color = stack.back();
    };
    const std::string_view text = _text;
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            if (const auto open = OpeningTag(text.substr(i))) {
                stack.push_back(open->first);
                flush();
                i += open->second;
                continue;
            }
            // A closing tag with no open colour falls through and stays as literal text.
            if (!stack.empty() && text.substr(i, kClose.size()) == kClose) {
                stack.pop_back();
                flush();
                i += kClose.size();
                continue;
            }
        }
        _plain.push_back(text[i]);
        ++i;
    }
    flush();
    _codepoints.clear();
    for (std::size_t at = 0; at < _plain.size();) _codepoints.push_back(NextCodepoint(_plain, at));
    _dirty = false;
    _parsedRich = richText;
}

}  // namespace rw
