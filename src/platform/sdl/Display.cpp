#include "platform/sdl/Display.hpp"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <algorithm>
#include <memory>

namespace rw::sdl {

Display::Display(const Config& config) {
    // Pixel art stays crisp: every texture is sampled nearest-neighbour.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (config.offscreen) {
        // Zeroed pages from the system, touched only where something is drawn: a headless run
        // that takes no screenshot never writes the picture, where SDL's own surface would be
        // cleared byte by byte at every start.
        const std::size_t pitch = static_cast<std::size_t>(std::max(config.width, 1)) * 4;
        _pixels = std::calloc(static_cast<std::size_t>(std::max(config.height, 1)), pitch);
        if (_pixels) {
            _surface = SDL_CreateRGBSurfaceWithFormatFrom(_pixels, config.width, config.height, 32,
                                                          static_cast<int>(pitch), SDL_PIXELFORMAT_ARGB8888);
        }
        if (!_surface) {
            std::free(_pixels);
            throw DisplayError(std::string("cannot make an off-screen picture: ") +
                               (_pixels ? SDL_GetError() : "out of memory"));
        }
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        if (!_renderer) {
            const std::string problem = SDL_GetError();
            SDL_FreeSurface(_surface);
            std::free(_pixels);
            throw DisplayError("cannot start the software renderer: " + problem);
        }
    } else {
        // Hidden until its renderer exists: a renderer that needs another kind of window makes
        // SDL hide and show it again, and that hiding would read as the player leaving.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        _window = SDL_CreateWindow("Runewake", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, flags);
        if (!_window) throw DisplayError(std::string("cannot open a window: ") + SDL_GetError());
        Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
        if (config.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
        _renderer = SDL_CreateRenderer(_window, -1, rendererFlags);
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (!_renderer) {
            SDL_DestroyWindow(_window);
            throw DisplayError(std::string("cannot start a renderer for the window: ") + SDL_GetError());
        }
        SDL_SetWindowMinimumSize(_window, 90, 160);
        SDL_ShowWindow(_window);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    Measure();
}

Display::~Display() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_surface) SDL_FreeSurface(_surface);
    std::free(_pixels);
}

std::string Display::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) != 0) return "unknown";
    return info.name;
}

void Display::Measure() {
    if (_window) {
        SDL_GetRendererOutputSize(_renderer, &_outputWidth, &_outputHeight);
        int points = 0, unused = 0;
        SDL_GetWindowSize(_window, &points, &unused);
        _pixelsPerPoint = points > 0 ? static_cast<float>(_outputWidth) / static_cast<float>(points) : 1.0f;
    } else {
        _outputWidth = _surface->w;
        _outputHeight = _surface->h;
        _pixelsPerPoint = 1;
    }
    const float w = static_cast<float>(std::max(_outputWidth, 1));
    const float h = static_cast<float>(std::max(_outputHeight, 1));
    _scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    const float width = kReferenceWidth * _scale;
    const float height = kReferenceHeight * _scale;
    _viewport = {(w - width) * 0.5f, (h - height) * 0.5f, width, height};
}

void Display::BeginFrame() {
    Measure();
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
}

void Display::Present() {
    SDL_RenderPresent(_renderer);
}

namespace {

// Writes `bytes` to `path`; what went wrong, empty on success. A regular file this made and
// could not fill is removed rather than left behind half written.
std::string WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::string problem;
    for (std::size_t at = 0; at < bytes.size() && problem.empty();) {
        const ssize_t written = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            problem = written < 0 ? std::strerror(errno) : "nothing could be written";
        } else {
            at += static_cast<std::size_t>(written);
        }
    }
    struct stat after {};
    const bool regular = ::fstat(fd, &after) == 0 && S_ISREG(after.st_mode);
    if (problem.empty() && regular && ::fsync(fd) != 0) problem = std::strerror(errno);
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    if (!problem.empty() && regular && !existed) ::unlink(path.c_str());
    return problem;
}

}  // namespace

std::string Display::SavePng(const std::string& path) const {
    using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    SurfacePtr copy(
        SDL_CreateRGBSurfaceWithFormat(0, _outputWidth, _outputHeight, 32, SDL_PIXELFORMAT_ARGB8888),
        &SDL_FreeSurface);
    if (!copy) return SDL_GetError();
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) != 0) {
        return SDL_GetError();
    }
    // A screenshot is a picture of what the player sees: fully opaque.
    SDL_SetSurfaceBlendMode(copy.get(), SDL_BLENDMODE_NONE);
    auto* pixels = static_cast<Uint32*>(copy->pixels);
    for (int y = 0; y < copy->h; ++y) {
        Uint32* row = pixels + static_cast<std::ptrdiff_t>(y) * (copy->pitch / 4);
        for (int x = 0; x < copy->w; ++x) row[x] |= 0xff000000u;
    }
    // The picture is made in memory and then written with every write checked: SDL's file
    // writer drops write errors, which left a 0-byte file on a full disk and called it a success.
    std::vector<std::uint8_t> png;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) return SDL_GetError();
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &png;
    sink->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
    };
    sink->seek = [](SDL_RWops* rw, Sint64, int whence) -> Sint64 {
        // libpng only asks where it is; a memory sink is always at its end.
        const auto* bytes = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(bytes->size()) : -1;
    };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
        const auto* from = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), from, from + size * count);
        return count;
    };
    sink->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    if (IMG_SavePNG_RW(copy.get(), sink, 1) != 0) return IMG_GetError();
    return WriteWhole(path, png);
}

}  // namespace rw::sdl
