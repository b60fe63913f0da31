// Text layout with a font of fixed widths (every glyph 10 px at size 20, spaces 5, lines 20
// high), so each case's lines can be counted by hand: wrapping, shrinking to the smallest
// allowed size, the ellipsis, and a row of icon and texts that never overlap.
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/RowLayout.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/TextMetrics.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rw {
namespace {

class FixedMetrics : public TextMetrics {
public:
    // Integer division makes widths move in steps: at size 17 a glyph is 8 and a space 4, and
    // sizes 12 and 13 both give glyphs of 6. The expected sizes in the cases depend on this
    // rounding.
    int Advance(int pixelSize, char32_t c) override { return c == ' ' ? pixelSize / 4 : pixelSize / 2; }
    int Kerning(int, char32_t, char32_t) override { return 0; }
    int LineHeight(int pixelSize) override { return pixelSize; }
};

// Widens byte by byte, which is right for ASCII, the range the cases stay within; it does not
// decode UTF-8.
std::u32string U32(std::string_view s) { return std::u32string(s.begin(), s.end()); }

// Turns each line's half-open range of indices back into words. The ellipsis is a flag on the line
// and not part of the text, so it is written out here as three dots.
std::vector<std::string> LinesOf(const std::u32string& text, const TextLayout& layout) {
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines) {
        std::string words(text.begin() + static_cast<std::ptrdiff_t>(line.begin),
                          text.begin() + static_cast<std::ptrdiff_t>(line.end));
        lines.push_back(words + (line.ellipsis ? "..." : ""));
    }
    return lines;
}

// One row of the table. Layout starts at size 20, so a minSize of 20 rules out shrinking and
// leaves wrapping or cutting.
struct LayoutCase {
    const char* name;
    std::string text;
    Vec2 box;
    int minSize;
    bool wrap;
    bool ellipsis;
    int size;  // the size it ends at
    std::vector<std::string> lines;
    bool fits;
};

// GoogleTest finds this by argument lookup and uses it in messages, in place of a dump of the
// struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class TextLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutCases, LaysOutAsCounted) {
    const LayoutCase& c = GetParam();
    FixedMetrics metrics;
    const std::u32string text = U32(c.text);
    TextLayoutRequest request;
    request.box = c.box;
    request.pixelSize = 20;
    request.minPixelSize = c.minSize;
    request.wrap = c.wrap;
    request.ellipsis = c.ellipsis;
    const TextLayout layout = LayOutText(text, request, metrics);
    EXPECT_EQ(layout.pixelSize, c.size);
    EXPECT_EQ(LinesOf(text, layout), c.lines);
    EXPECT_EQ(layout.Fits(), c.fits);
    // A fitting layout may exceed the box by up to one pixel. Cases that do not fit are left out,
    // since their text may run over.
    if (c.fits) {
        EXPECT_LE(layout.Width(), c.box.x + 1);
        EXPECT_LE(layout.Height(), c.box.y + 1);
    }
}

// At 20, "ab cd ef" is 70 wide, so a 60 box breaks it after "ab cd" (45). The long word needs
// glyphs of 6 to fit 60, and 13 is the largest size that gives them. At its minimum of 16, six
// glyphs and a one-glyph ellipsis take 56 where another glyph would make 64. "ab cd" with its
// ellipsis takes 55. Text that was cut counts as not fitting.
INSTANTIATE_TEST_SUITE_P(
    Text, TextLayoutCases,
    ::testing::Values(
        LayoutCase{"FitsAsItIs", "ab cd", {100, 20}, 20, true, true, 20, {"ab cd"}, true},
        LayoutCase{"WrapsAtTheLastSpace", "ab cd ef", {60, 40}, 20, true, true, 20, {"ab cd", "ef"}, true},
        LayoutCase{"KeepsParagraphs", "ab\ncd", {100, 40}, 20, true, true, 20, {"ab", "cd"}, true},
        // Two lines at 20 do not fit 20 high; at 17 one line is 6 * 8 + 2 * 4 = 56 px wide, at 18 it is 62.
        LayoutCase{"ShrinksBeforeWrappingOver", "ab cd ef", {60, 20}, 8, true, true, 17, {"ab cd ef"}, true},
        LayoutCase{"ShrinksALongWord", "abcdefghij", {60, 20}, 10, false, true, 13, {"abcdefghij"}, true},
        LayoutCase{"EndsInAnEllipsisAtTheSmallestSize", "abcdefghij", {60, 20}, 16, false, true, 16,
                   {"abcdef..."}, false},
        LayoutCase{"CutsTheLinesThatDoNotFit", "ab cd ef gh", {60, 20}, 20, true, true, 20, {"ab cd..."}, false},
        LayoutCase{"RunsOverWithoutTheEllipsis", "abcdefghij", {60, 20}, 20, false, false, 20, {"abcdefghij"},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, TheTextKeepsItsLayoutUntilSomethingChanges) {
    World world;
    FixedMetrics metrics;
    Text& text = world.CreateObject("Label").AddComponent<Text>();
    text.fontSize = 20;
    text.minFontSize = 10;
    text.SetText("ab cd ef");
    EXPECT_EQ(text.Layout({200, 20}, 1, metrics).pixelSize, 20);
    // Half the screen scale halves the size; a narrower box shrinks it further.
    EXPECT_EQ(text.Layout({200, 20}, 0.5f, metrics).pixelSize, 10);
    // The same words and box as the shrinking case in the table, so 17 again; a changed box has to
    // bring a new layout.
    EXPECT_EQ(text.Layout({60, 20}, 1, metrics).pixelSize, 17);
    // The size goes back up to 20, so the search for a fitting size starts from fontSize and not
    // from the last result.
    text.SetText("ab");
    EXPECT_EQ(text.Layout({60, 20}, 1, metrics).pixelSize, 20);
}

TEST(RowLayout, LabelValueAndIconNeverOverlap) {
    World world;
    UiSystem::Install(world).SetScreenSize({540, 960});
    // The row measures its texts through the metrics provided by the world, so the fixed widths
    // must be in place before Arrange runs.
    world.Provide<TextMetrics>(std::make_shared<FixedMetrics>());
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    canvas.AddComponent<Canvas>();
    GameObject& row = world.CreateObject("Row", &canvas.GetTransform());
    row.AddComponent<RectTransform>([](RectTransform& r) { r.Pin({0.5f, 0.5f}, {200, 30}); });
    auto child = [&](const char* name, float width) -> RectTransform& {
        GameObject& o = world.CreateObject(name, &row.GetTransform());
        return o.AddComponent<RectTransform>([&](RectTransform& r) { r.Pin({0.5f, 0.5f}, {width, 30}); });
    };
    RectTransform& icon = child("Icon", 30);
    // The widths given to the label and the value are wrong on purpose: Arrange has to replace
    // them with the measured ones.
    RectTransform& label = child("Label", 500);
    RectTransform& value = child("Value", 10);
    Text& labelText = label.Object().AddComponent<Text>();
    labelText.fontSize = 20;
    labelText.SetText("Best time");
    Text& valueText = value.Object().AddComponent<Text>();
    valueText.fontSize = 20;
    valueText.SetText("00:00");
    RowLayout& layout = row.AddComponent<RowLayout>([](RowLayout& r) { r.spacing = 10; });

    auto spans = [&] {
        std::vector<Rect> rects;
        for (RectTransform* r : {&icon, &label, &value}) rects.push_back(*r->CanvasRect());
        return rects;
    };
    // Called directly, as no frame runs in this test; it must be repeated after a text changes.
    layout.Arrange();
    std::vector<Rect> placed = spans();
    // 30 + 10 + (9 glyphs, one a space: 85 + 2) + 10 + (5 glyphs: 50 + 2) = 189, centred in 200.
    EXPECT_FLOAT_EQ(placed[0].x, 270 - 100 + 5.5f);
    for (std::size_t i = 1; i < placed.size(); ++i) EXPECT_GE(placed[i].x, placed[i - 1].x + placed[i - 1].width);
    EXPECT_FLOAT_EQ(placed[2].x + placed[2].width, 270 + 100 - 5.5f);

    // Longer words than the row holds: the texts share what is left, still side by side.
    labelText.SetText("The best time of all maps");
    layout.Arrange();
    placed = spans();
    EXPECT_NEAR(placed[0].x, 170, 1e-3);
    for (std::size_t i = 1; i < placed.size(); ++i)
        EXPECT_GE(placed[i].x + 1e-3f, placed[i - 1].x + placed[i - 1].width);
    EXPECT_NEAR(placed[2].x + placed[2].width, 370, 1e-3);
}

}  // namespace
}  // namespace rw
