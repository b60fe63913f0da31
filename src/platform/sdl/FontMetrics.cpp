/*
 * Loads the font file into memory, then opens one SDL2_ttf face per pixel size on first use and
 * answers measuring calls from it. Every lookup goes through SizeFor, which clamps the size and
 * keeps the face together with the advances already asked for. The constructor opens one face
 * straight away, so an unusable font is reported at the start and not in the middle of a frame.
 */
#include "platform/sdl/FontMetrics.hpp"

#include "platform/sdl/FontCache.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace rw::sdl {
namespace {

// Sizes outside this range share the face at its nearer end: 2 uses the face for 4, and 600 the
// one for 256.
constexpr int kMinSize = 4;
constexpr int kMaxSize = 256;

}  // namespace

FontMetrics::FontMetrics(std::string fontPath) : _path(std::move(fontPath)) {
    if (!std::filesystem::is_regular_file(_path)) {
        throw FontError("the font " + _path + " is missing; install the Debian package " +
                        FontCache::kFontPackage);
    }
    // One read of the whole file: a face opened from the file reads it again for every size, in
    // a thousand small reads and seeks at a start.
    std::error_code sized;
    const auto bytes = std::filesystem::file_size(_path, sized);
    // Cleared so that a reason read from errno further down does not stem from some earlier call.
    errno = 0;
    std::ifstream in(_path, std::ios::binary);
    if (!sized && in && bytes > 0) {
        // Left unzeroed, as the read fills it (a short one fails the stream).
        _fileSize = static_cast<std::size_t>(bytes);
        _file.reset(new unsigned char[_fileSize]);
        in.read(reinterpret_cast<char*>(_file.get()), static_cast<std::streamsize>(_fileSize));
    }
    if (sized || !in || _fileSize == 0) {
        const std::string reason = sized        ? sized.message()
                                   : errno != 0 ? std::strerror(errno)
                                                : "it is empty";
        throw FontError("the font " + _path + " cannot be read (" + reason +
                        "); reinstall the Debian package " + FontCache::kFontPackage);
    }
    if (TTF_Init() != 0) throw FontError(std::string("cannot start the font renderer: ") + TTF_GetError());
    // The destructor does not run when a constructor throws, so the faces and the library are
    // released here by hand.
    if (!Face(16)) {
        // Copied before the clean-up, which could change SDL's error text.
        const std::string problem = TTF_GetError();
        for (auto& [size, entry] : _sizes) TTF_CloseFont(entry.font);
        _sizes.clear();
        TTF_Quit();
        throw FontError("the font " + _path + " cannot be read (" + problem +
                        "); reinstall the Debian package " + FontCache::kFontPackage);
    }
}

FontMetrics::~FontMetrics() {
    for (auto& [size, entry] : _sizes) {
        if (entry.font) TTF_CloseFont(entry.font);
    }
    // Faces must be closed before the library shuts down. The file buffer is a member and is freed
    // only after this body, so it outlives them.
    TTF_Quit();
}

FontMetrics::Size& FontMetrics::SizeFor(int pixelSize) {
    Size& entry = _sizes[std::clamp(pixelSize, kMinSize, kMaxSize)];
    if (!entry.font) {
        SDL_RWops* source = SDL_RWFromConstMem(_file.get(), static_cast<int>(_fileSize));
        // The 1 hands `source` to SDL_ttf, which closes it with the font or when opening fails.
        // The bytes are not copied, so `_file` must stay in place. After a failure `font` stays
        // null and the next call tries again.
        entry.font = source ? TTF_OpenFontRW(source, 1, std::clamp(pixelSize, kMinSize, kMaxSize)) : nullptr;
        if (entry.font) TTF_SetFontHinting(entry.font, TTF_HINTING_LIGHT);
    }
    return entry;
}

TTF_Font* FontMetrics::Face(int pixelSize) {
    return SizeFor(pixelSize).font;
}

int FontMetrics::Advance(int pixelSize, char32_t codepoint) {
    Size& entry = SizeFor(pixelSize);
    if (const auto it = entry.advances.find(codepoint); it != entry.advances.end()) return it->second;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // A line break takes no width, and neither does a codepoint the font cannot measure; the 0 is
    // remembered like any other advance.
    if (!entry.font || codepoint == '\n' ||
        TTF_GlyphMetrics32(entry.font, static_cast<Uint32>(codepoint), &minX, &maxX, &minY, &maxY,
                           &advance) != 0) {
        advance = 0;
    }
    entry.advances.emplace(codepoint, advance);
    return advance;
}

int FontMetrics::Kerning(int pixelSize, char32_t previous, char32_t next) {
    Size& entry = SizeFor(pixelSize);
    // A `previous` of 0 means there is no glyph before this one, so there is no pair to kern.
    if (!entry.font || previous == 0) return 0;
    return TTF_GetFontKerningSizeGlyphs32(entry.font, static_cast<Uint32>(previous),
                                          static_cast<Uint32>(next));
}

int FontMetrics::LineHeight(int pixelSize) {
    Size& entry = SizeFor(pixelSize);
    // Without a face the requested size itself serves as the line height.
    return entry.font ? TTF_FontLineSkip(entry.font) : pixelSize;
}

}  // namespace rw::sdl
