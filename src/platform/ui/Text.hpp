// Text: a string shown on the interface, with colour, size and alignment. Rich text colours
// parts of it: "<color=#4CFF4C>more</color>" (also #RRGGBBAA, nestable). The text is parsed
// into runs when it changes; a malformed or unknown tag stays as literal text. A run's colour
// keeps the text colour's alpha, so fading a text fades its coloured parts too.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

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

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    /// The text without its tags.
    const std::string& PlainText() const;
    const std::vector<TextRun>& Runs() const;
    std::string_view RunText(const TextRun& run) const;
    /// The colour a run is drawn in now.
    Color RunColor(const TextRun& run) const;

private:
    void Parse() const;

    std::string _text;
    mutable std::string _plain;
    mutable std::vector<TextRun> _runs;
    mutable bool _dirty = true;
    mutable bool _parsedRich = true;  // richText as it was when last parsed
};

}  // namespace rw
