// Display: where frames are drawn — a resizable, high-DPI-aware window with SDL's renderer (GPU
// when there is one, SDL's software renderer otherwise), or with no display at all an
// off-screen surface drawn by the software renderer, so screenshots work headless. The game's
// picture keeps a 9:16 portrait aspect and is letterboxed inside whatever the window is.
// Private to the SDL backend.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace rw::sdl {

/// The window or renderer could not be made; `what()` is one line for the user.
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Display {
public:
    /// The interface is laid out for this size; the world keeps this aspect.
    static constexpr int kReferenceWidth = 540;
    static constexpr int kReferenceHeight = 960;

    struct Config {
        bool offscreen = false;
        int width = kReferenceWidth;
        int height = kReferenceHeight;
        bool fullscreen = false;
        bool vsync = true;
    };

    explicit Display(const Config& config);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();

    SDL_Renderer* Renderer() const { return _renderer; }
    bool Offscreen() const { return _window == nullptr; }
    Uint32 WindowId() const { return _window ? SDL_GetWindowID(_window) : 0; }
    std::string RendererName() const;

    /// Measures the output and clears it; call first in a frame.
    void BeginFrame();
    void Present();

    /// The letterboxed 9:16 area in output pixels, and output pixels per reference pixel.
    const SDL_FRect& Viewport() const { return _viewport; }
    float Scale() const { return _scale; }
    /// Output pixels per window coordinate (2 on a high-DPI screen), for mouse and touches.
    float PixelsPerPoint() const { return _pixelsPerPoint; }
    int OutputWidth() const { return _outputWidth; }
    int OutputHeight() const { return _outputHeight; }

    /// Writes what has been drawn so far in this frame as a PNG. Empty on success, else why not.
    std::string SavePng(const std::string& path) const;

private:
    void Measure();

    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;  // off-screen target
    void* _pixels = nullptr;          // its pixels, which the surface does not own
    SDL_Renderer* _renderer = nullptr;
    SDL_FRect _viewport{0, 0, kReferenceWidth, kReferenceHeight};
    float _scale = 1;
    float _pixelsPerPoint = 1;
    int _outputWidth = kReferenceWidth;
    int _outputHeight = kReferenceHeight;
};

}  // namespace rw::sdl
