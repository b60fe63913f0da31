// Text: a string shown on the interface, with colour, size and alignment. Rich text colours
// parts of it: "<color=#4CFF4C>more</color>" (also #RRGGBBAA, nestable). The text is parsed
// into runs when it changes; a malformed or unknown tag stays as literal text. A run's colour
// keeps the text colour's alpha, so fading a text fades its coloured parts too.
//
// Layout keeps a text inside its rectangle: it wraps (when asked), shrinks down to
// minFontSize, and ends what still does not fit in "…" (see TextLayout). An outline of its own
// colour keeps a text readable on any ground.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/TextLayout.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A stretch of the plain text (tags removed) in one colour.
struct TextRun {
    std::size_t begin = 0;
    std::size_t length = 0;
    bool hasColor = false;  // false: the text's own colour
    Color color;
};

class Text : public Component {
public:
    Color color = Color::Black();
    /// Canvas units (the line height before scaling).
    float fontSize = 28;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;
    /// Wraps lines at the rectangle's width.
    bool wrap = true;
    /// Canvas units: how small the text may shrink to fit; 0 keeps fontSize.
    float minFontSize = 0;
    /// Ends what does not fit even at minFontSize in "…" instead of letting it run over.
    bool ellipsis = true;
    /// Canvas units; 0 draws no outline.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    /// The text without its tags.
    const std::string& PlainText() const;
    const std::vector<TextRun>& Runs() const;
    std::string_view RunText(const TextRun& run) const;
    /// The colour a run is drawn in now.
    Color RunColor(const TextRun& run) const;
    /// The plain text as code points.
    const std::u32string& Codepoints() const;

    /// The layout in a box of `boxPixels` at `pixelsPerUnit` screen pixels per canvas unit;
    /// kept until the text, its settings or the box change.
    const TextLayout& Layout(const Vec2& boxPixels, float pixelsPerUnit, TextMetrics& metrics) const;

private:
    void Parse() const;

    struct LayoutKey {
        Vec2 box{-1, -1};
        float pixelsPerUnit = 0;
        float fontSize = 0, minFontSize = 0;
        bool wrap = false, ellipsis = false;
        const TextMetrics* metrics = nullptr;
        std::uint64_t version = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable std::u32string _codepoints;
    mutable LayoutKey _layoutKey;
    mutable TextLayout _layout;
    std::uint64_t _version = 1;

    std::string _text;
    mutable std::string _plain;
    mutable std::vector<TextRun> _runs;
    mutable bool _dirty = true;
    mutable bool _parsedRich = true;  // richText as it was when last parsed
};

}  // namespace rw
