// FontMetrics: the interface font's measures through SDL2_ttf, for layout — advances, kerning
// and line heights per pixel size, read from the font once and kept. It opens its own faces
// (and its own hold on the font library), so tests measure with the real font without a
// renderer; the drawing uses the same faces' numbers, so what is laid out is what is drawn.
// The font file is read into memory once and every size's face reads from there.
#pragma once

#include "platform/ui/TextMetrics.hpp"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace rw::sdl {

class FontMetrics : public TextMetrics {
public:
    /// Throws FontError (naming the package) when the font cannot be read.
    explicit FontMetrics(std::string fontPath);
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;
    ~FontMetrics() override;

    int Advance(int pixelSize, char32_t codepoint) override;
    int Kerning(int pixelSize, char32_t previous, char32_t next) override;
    int LineHeight(int pixelSize) override;

    /// The face at `pixelSize` (clamped to what the cache draws), or null if it cannot be opened.
    TTF_Font* Face(int pixelSize);

private:
    struct Size {
        TTF_Font* font = nullptr;
        std::unordered_map<char32_t, int> advances;
    };
    Size& SizeFor(int pixelSize);

    std::string _path;
    std::unique_ptr<unsigned char[]> _file;  // the faces read from it while they are open
    std::size_t _fileSize = 0;
    std::map<int, Size> _sizes;
};

}  // namespace rw::sdl
