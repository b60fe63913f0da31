// Backend: the game's way out to the machine — window or off-screen picture, drawing, fonts,
// sound output and input events — behind a header free of SDL, so the app and the tools include
// only this. Made once at start; load-time problems throw BackendError with one line for the
// user (no display, a missing font, a malformed sound file).
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace rw {
class World;
}

namespace rw::sdl {

class BackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BackendConfig {
    /// No window and no sound device; drawing goes to an off-screen picture.
    bool headless = false;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    /// data/ with sounds/ (and the sprites the world's SpriteLibrary was filled from).
    std::filesystem::path assets;
    std::string fontPath;  // empty: DejaVu Sans from fonts-dejavu-core
};

struct FrameStats {
    int geometryCalls = 0;
    int shapes = 0;
};

class Backend {
public:
    static std::unique_ptr<Backend> Open(const BackendConfig& config);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    /// Uploads the world's sprite library into atlases (headless: when something is first drawn)
    /// and reads every sound in assets/sounds.
    /// Throws BackendError naming the file (and line) of a malformed sound.
    void LoadAssets(World& world);

    /// Window: feeds this frame's events to the world's input state and reports focus changes.
    /// False once the user closed the window.
    bool PumpEvents(World& world);

    /// Draws the world as it is now (and presents it in a window).
    void Draw(World& world);
    /// Plays what the world's audio sources asked for this frame.
    void PlayAudio(World& world);

    /// Draws the current state off the record and writes it as a PNG. Empty, or why it failed.
    std::string Screenshot(World& world, const std::string& path);

    bool Headless() const;
    bool SoundAvailable() const;
    const FrameStats& LastFrame() const;
    /// The debug overlay (F3): frame time, enemy count, colliders.
    void ToggleDebugOverlay();

private:
    struct Impl;
    explicit Backend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace rw::sdl
