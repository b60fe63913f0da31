// SpriteSource: the parser of our pixel-art source files (data/sprites/*.sprite). It turns the
// text into RGBA pixels plus the sprite's metadata; SpriteLibrary keeps the results and the SDL
// backend turns the pixels into textures. Parsing is pure: no files, no global state.
//
// The format, line by line (leading and trailing spaces are ignored outside frame rows):
//
//     # a comment (only outside frame rows)
//     name joystick_base     optional; default: the file name without its extension
//     ppu 16                 pixels per world unit (> 0); default 16
//     pivot 0.5 0.5          pivot as a fraction of the size from the bottom-left; default centre
//     fps 8                  suggested frame rate of an animation (>= 0); default 0
//     palette                the colour keys follow, one per line:
//     . 00000000               a single character (not '#', not a space), then RRGGBB or RRGGBBAA
//     w ffffff
//     frame                  a picture follows, one row per line, one palette key per pixel
//     ..ww..
//     .wwww.
//     frame                  further frames of the same size (an animation strip)
//     ...
//
// '.' means transparent unless the palette says otherwise. A picture (the frames side by side)
// is at most kMaxPixels wide and high. Every frame has the same width and
// height; rows of one frame are equally long. A blank line ends a frame's rows. The image holds
// the frames side by side, left to right, in file order.
//
// Errors name the file and the line: "joystick.sprite:12: unknown palette key 'x'".
#pragma once

#include "platform/render/Sprite.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

/// RGBA pixels, 8 bits per channel, rows top to bottom.
struct SpriteImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};

struct SpriteSource {
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// The widest and tallest picture (all frames side by side): its picture and white copy must
    /// fit one texture page, and larger art would never be drawn.
    static constexpr int kMaxPixels = 1000;

    SpriteImage image;
    Sprite sprite;

    /// Parses the text of one source file; `fileName` is used for the default name and in
    /// error messages. Throws SpriteSource::Error on malformed input.
    static SpriteSource Parse(std::string_view text, std::string_view fileName);
};

}  // namespace rw
