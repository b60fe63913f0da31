/*
 * Turns the text of a sprite file into a sprite description and one RGBA image. Run feeds the text
 * line by line to Line, which goes by the current section and hands each to Directive,
 * PaletteEntry or Row. Rows are kept as views into the text and checked against the palette as
 * they come, so a key must be defined above the frames that use it. EndFrame checks each finished
 * frame, and Assemble at the end paints the frames side by side. Format errors throw
 * SpriteSource::Error with the file name and line.
 */
#include "platform/render/SpriteSource.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace rw {
namespace {

// Carriage returns go too, so files with CRLF line ends read the same.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

/// Splits on spaces and tabs.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

std::optional<float> ParseFloat(std::string_view s) {
    float value = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it cannot use, so "1.5x" would pass as 1.5 without
    // the end check. It also accepts inf and nan, which isfinite turns away.
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
#else
    // A standard library without floating-point from_chars (libc++ 13) reads with strtof, held to
    // what from_chars takes: no leading space or plus sign, no hexadecimal form.
    if (s.empty() || s.front() == '+' || s.find_first_of(" \t\r\nxX") != std::string_view::npos)
        return std::nullopt;
    const std::string copy(s);
    char* end = nullptr;
    value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
#endif
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::array<std::uint8_t, 4>> ParseHexColor(std::string_view s) {
    if (s.size() != 6 && s.size() != 8) return std::nullopt;
    // Alpha starts at 255, so a six-digit colour is opaque: ff8000 gives 255, 128, 0, 255.
    std::array<std::uint8_t, 4> rgba{0, 0, 0, 255};
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = HexDigit(s[i]);
        const int lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        rgba[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return rgba;
}

std::string StemOf(std::string_view fileName) {
    std::string_view base = fileName;
    if (const auto slash = base.find_last_of("/\\"); slash != std::string_view::npos)
        base = base.substr(slash + 1);
    // A dot at position 0 is kept: "mage.sprite" gives "mage", while ".sprite" stays whole rather
    // than becoming empty.
    if (const auto dot = base.find_last_of('.'); dot != std::string_view::npos && dot > 0)
        base = base.substr(0, dot);
    return std::string(base);
}

// Holds views of the text and the file name, so both must outlive it. One instance serves one Run,
// as the line counter, section and frames are not reset.
class Parser {
public:
    Parser(std::string_view text, std::string_view fileName) : _text(text), _file(fileName) {
        _palette.fill(std::nullopt);
        // The dot is transparent unless a palette line redefines it; other keys stay unset until
        // defined.
        _palette[static_cast<unsigned char>('.')] = std::array<std::uint8_t, 4>{0, 0, 0, 0};
    }

    SpriteSource Run() {
        SpriteSource out;
        out.sprite.name = StemOf(_file);
        std::size_t pos = 0;
        while (pos <= _text.size()) {
            const std::size_t end = std::min(_text.find('\n', pos), _text.size());
            ++_line;
            Line(_text.substr(pos, end - pos), out);
            pos = end + 1;
        }
        // Closes a frame that runs up to the end of the text; one that was already checked is
        // passed over.
        EndFrame();
        if (_frames.empty()) Fail(_line, "no frame: a sprite needs at least one 'frame' section");
        Assemble(out);
        return out;
    }

private:
    enum class Section { Header, Palette, Frame };

    [[noreturn]] void Fail(int line, std::string_view what) const {
        throw SpriteSource::Error(fmt::format("{}:{}: {}", _file, line, what));
    }

    void Line(std::string_view raw, SpriteSource& out) {
        const std::string_view line = Trim(raw);
        // The frame section is handled first because its lines are pixels: a leading # is looked
        // up as a palette key, not skipped as a comment, and a blank line ends the frame.
        if (_section == Section::Frame) {
            if (line.empty()) {
                EndFrame();
                _section = Section::Header;
                return;
            }
            // A row that spells a directive, such as a three-pixel "fps", is read as that
            // directive and ends the frame.
            if (line != "frame" && !IsDirective(line)) {
                Row(line);
                return;
            }
            EndFrame();
        }
        // This comes before the palette branch, so # cannot be defined as a palette key.
        if (line.empty() || line.front() == '#') return;
        // Palette keys are one character and directive words are longer, so the two cannot be
        // confused.
        if (_section == Section::Palette && !IsDirective(line)) {
            PaletteEntry(line);
            return;
        }
        Directive(line, out);
    }

    // Asked of every pixel row, so it reads no further than the longest directive's length.
    static bool IsDirective(std::string_view line) {
        constexpr std::size_t kLongest = std::string_view("palette").size();
        std::size_t start = 0;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
        std::size_t end = start;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
            // Gives up at the eighth character of a word, as "palette" has seven.
            if (++end - start > kLongest) return false;
        }
        const std::string_view w = line.substr(start, end - start);
        return w == "name" || w == "ppu" || w == "pivot" || w == "fps" || w == "palette" || w == "frame";
    }

    void Directive(std::string_view line, SpriteSource& out) {
        const auto words = Words(line);
        const std::string_view key = words.front();
        auto number = [&](std::size_t index) {
            if (index >= words.size()) Fail(_line, fmt::format("'{}' needs a number", key));
            const auto value = ParseFloat(words[index]);
            if (!value) Fail(_line, fmt::format("'{}' is not a number in '{}'", words[index], key));
            return *value;
        };
        // The count includes the directive word: expectWords(3) asks for two values, and the
        // message says 2.
        auto expectWords = [&](std::size_t count) {
            if (words.size() != count) Fail(_line, fmt::format("'{}' takes {} value(s)", key, count - 1));
        };
        if (key == "name") {
            expectWords(2);
            out.sprite.name = std::string(words[1]);
        } else if (key == "ppu") {
            expectWords(2);
            const float ppu = number(1);
            // ParseFloat has already refused NaN and infinity, so what passes is a finite positive
            // divisor for WorldSize.
            if (ppu <= 0) Fail(_line, "ppu must be above 0");
            out.sprite.pixelsPerUnit = ppu;
        } else if (key == "pivot") {
            expectWords(3);
            out.sprite.pivot = {number(1), number(2)};
        } else if (key == "fps") {
            expectWords(2);
            const float fps = number(1);
            if (fps < 0) Fail(_line, "fps must not be negative");
            out.sprite.framesPerSecond = fps;
        } else if (key == "palette") {
            expectWords(1);
            _section = Section::Palette;
        } else if (key == "frame") {
            expectWords(1);
            _section = Section::Frame;
            // The two lists grow together; the line of the "frame" directive is kept so that
            // EndFrame can report it.
            _frames.emplace_back();
            _frameLines.push_back(_line);
        } else {
            Fail(_line, fmt::format("unknown directive '{}'", key));
        }
    }

    void PaletteEntry(std::string_view line) {
        const auto words = Words(line);
        if (words.size() != 2 || words[0].size() != 1) {
            Fail(_line, "a palette line is one key character and a colour (RRGGBB or RRGGBBAA)");
        }
        const char key = words[0][0];
        const auto color = ParseHexColor(words[1]);
        if (!color) Fail(_line, fmt::format("'{}' is not a colour (RRGGBB or RRGGBBAA)", words[1]));
        // The index goes through unsigned char because a plain char may be signed, which would
        // turn bytes above 127 negative. A repeated key replaces the earlier colour.
        _palette[static_cast<unsigned char>(key)] = *color;
    }

    void Row(std::string_view line) {
        auto& rows = _frames.back();
        if (line.size() > static_cast<std::size_t>(SpriteSource::kMaxPixels)) {
            Fail(_line, fmt::format("row is {} pixels wide; a sprite is at most {}", line.size(),
                                    SpriteSource::kMaxPixels));
        }
        if (rows.size() >= static_cast<std::size_t>(SpriteSource::kMaxPixels)) {
            Fail(_line, fmt::format("frame is more than {} rows high; a sprite is at most {}",
                                    SpriteSource::kMaxPixels, SpriteSource::kMaxPixels));
        }
        // Equal row lengths make each frame a full rectangle, which Assemble relies on when it
        // copies pixels without bounds checks.
        if (!rows.empty() && line.size() != rows.front().size()) {
            Fail(_line, fmt::format("row is {} pixels wide, the frame's first row {}", line.size(),
                                    rows.front().size()));
        }
        for (char c : line) {
            if (!_palette[static_cast<unsigned char>(c)])
                Fail(_line, fmt::format("unknown palette key '{}'", c));
        }
        rows.push_back(line);
    }

    void EndFrame() {
        // A frame can come by twice, at the blank line that ends it and again at the end of the
        // text; _checkedFrames lets it be checked once.
        if (_frames.empty() || _frames.size() <= _checkedFrames) return;
        const auto& rows = _frames.back();
        const int line = _frameLines.back();
        if (rows.empty()) Fail(line, "frame has no rows");
        if (_frames.size() > 1) {
            const auto& first = _frames.front();
            if (rows.size() != first.size() || rows.front().size() != first.front().size()) {
                Fail(line, fmt::format("frame is {}x{}, the first frame {}x{}", rows.front().size(),
                                       rows.size(), first.front().size(), first.size()));
            }
        }
        // The frames lie side by side in one picture, which must fit a texture page.
        const std::size_t stripWidth = rows.front().size() * _frames.size();
        // Tested again with each added frame, so the total width is bounded before Assemble
        // allocates the image.
        if (stripWidth > static_cast<std::size_t>(SpriteSource::kMaxPixels)) {
            Fail(line, fmt::format("the frames side by side are {} pixels wide; a sprite is at most {}",
                                   stripWidth, SpriteSource::kMaxPixels));
        }
        _checkedFrames = _frames.size();
    }

    void Assemble(SpriteSource& out) const {
        const int width = static_cast<int>(_frames.front().front().size());
        const int height = static_cast<int>(_frames.front().size());
        const int count = static_cast<int>(_frames.size());
        SpriteImage& image = out.image;
        // The image takes the sprite's name only here, since a "name" directive may have replaced
        // the file's stem at any point before.
        image.name = out.sprite.name;
        image.width = width * count;
        image.height = height;
        image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(height) * 4);
        // Every key in the rows was checked against the palette as it was read.
        std::array<std::array<std::uint8_t, 4>, 256> colors{};
        // Colours are looked up after the whole text is read, so a key redefined further down
        // recolours earlier frames too. Unset keys stay zero and no row uses them.
        for (std::size_t key = 0; key < colors.size(); ++key) {
            if (_palette[key]) colors[key] = *_palette[key];
        }
        for (int f = 0; f < count; ++f) {
            for (int y = 0; y < height; ++y) {
                const std::string_view row =
                    _frames[static_cast<std::size_t>(f)][static_cast<std::size_t>(y)];
                // A picture row runs across all frames: with three frames 16 wide, frame 1, row 2
                // starts at byte (2 * 48 + 16) * 4 = 448.
                std::uint8_t* pixel =
                    image.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                         static_cast<std::size_t>(f * width)) *
                                            4;
                for (const char key : row) {
                    std::memcpy(pixel, colors[static_cast<unsigned char>(key)].data(), 4);
                    pixel += 4;
                }
            }
            out.sprite.frames.push_back({f * width, 0, width, height});
        }
        out.sprite.image = image.name;
    }

    std::string_view _text;
    std::string_view _file;
    int _line = 0;
    Section _section = Section::Header;
    std::array<std::optional<std::array<std::uint8_t, 4>>, 256> _palette;
    std::vector<std::vector<std::string_view>> _frames;
    std::vector<int> _frameLines;
    std::size_t _checkedFrames = 0;
};

}  // namespace

// The result owns its strings and pixels, so the text may be released after the call.
SpriteSource SpriteSource::Parse(std::string_view text, std::string_view fileName) {
    return Parser(text, fileName).Run();
}

}  // namespace rw
