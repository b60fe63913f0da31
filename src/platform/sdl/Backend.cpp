#include "platform/sdl/Backend.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/sdl/AudioOutput.hpp"
#include "platform/sdl/Display.hpp"
#include "platform/sdl/EventPump.hpp"
#include "platform/sdl/FontCache.hpp"
#include "platform/sdl/FontMetrics.hpp"
#include "platform/sdl/GeometryBatch.hpp"
#include "platform/sdl/InterfaceDrawer.hpp"
#include "platform/sdl/QuietStandardError.hpp"
#include "platform/sdl/SoundLibrary.hpp"
#include "platform/sdl/Subsystems.hpp"
#include "platform/sdl/TextDrawer.hpp"
#include "platform/sdl/TextureAtlas.hpp"
#include "platform/sdl/WorldDrawer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <fmt/format.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rw::sdl {
namespace {

// Without a display SDL would fall back to its off-screen driver and the game would run where
// nobody sees it; unless the user chose a driver (SDL_VIDEODRIVER), only drivers that show
// something are tried, and with none of them working the start fails as it should.
void AskForRealDisplays() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        drivers += drivers.empty() ? name : "," + name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
}

// SDL's libraries, started once for the life of the backend.
class Session {
public:
    explicit Session(bool video) {
        // Headless starts none of SDL's subsystems: the software renderer draws into a surface,
        // fonts and pictures need no subsystem, and no event is read. Starting any subsystem
        // would also load D-Bus and its libraries, for nothing a headless run uses.
        if (video) {
            // The program handles SIGINT and SIGTERM itself (ending with 128 + the signal); SDL's
            // own handlers would turn them into a plain quit.
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            AskForRealDisplays();
            int started = 0;
            {
                const QuietStandardError quiet;
                started = StartSubsystems(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
            }
            if (started != 0) {
                throw BackendError(std::string("cannot open a window (no display?): ") + SDL_GetError() +
                                   "; run with --headless");
            }
        }
        if (TTF_Init() != 0) {
            SDL_Quit();
            throw BackendError(std::string("cannot start the font renderer: ") + TTF_GetError());
        }
        IMG_Init(IMG_INIT_PNG);
    }
    ~Session() {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

}  // namespace

struct Backend::Impl {
    explicit Impl(const BackendConfig& config)
        : config(config),
          session(!config.headless),
          display(Display::Config{config.headless, config.width, config.height, config.fullscreen, true}),
          atlas(display.Renderer()),
          metrics(std::make_shared<FontMetrics>(config.fontPath.empty() ? FontCache::kDefaultFont
                                                                        : config.fontPath)),
          fonts(atlas, *metrics),
          text(fonts, batch),
          world(atlas, batch),
          interface(atlas, batch, text, world),
          audio(!config.headless),
          events(display) {}

    BackendConfig config;
    Session session;
    Display display;
    TextureAtlas atlas;
    GeometryBatch batch;
    std::shared_ptr<FontMetrics> metrics;
    FontCache fonts;
    TextDrawer text;
    WorldDrawer world;
    InterfaceDrawer interface;
    SoundLibrary sounds;
    AudioOutput audio;
    EventPump events;
    FrameStats stats;
    bool debugOverlay = false;
    std::uint64_t spriteVersion = ~0ull;
    std::chrono::steady_clock::time_point lastDraw = std::chrono::steady_clock::now();
    float frameMilliseconds = 0;

    void Compose(World& w);
    void DrawDebugOverlay(const World& w);
};

std::unique_ptr<Backend> Backend::Open(const BackendConfig& config) {
    try {
        return std::unique_ptr<Backend>(new Backend(std::make_unique<Impl>(config)));
    } catch (const BackendError&) {
        throw;
    } catch (const std::exception& error) {
        throw BackendError(error.what());
    }
}

Backend::Backend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {
    log::Infof("display: {} renderer, {}x{} {}", _impl->display.RendererName(), _impl->display.OutputWidth(),
               _impl->display.OutputHeight(), _impl->display.Offscreen() ? "off-screen" : "window");
    if (!_impl->audio.Available()) {
        log::Infof("sound: none ({}); the game runs silent", _impl->audio.Problem());
    }
}

Backend::~Backend() = default;

void Backend::LoadAssets(World& world) {
    Impl& impl = *_impl;
    // Layout measures with the font that draws, headless too, so texts fit the same everywhere.
    world.Provide<TextMetrics>(impl.metrics);
    try {
        impl.sounds.LoadDirectory(impl.config.assets / "sounds");
    } catch (const SoundFileError& error) {
        throw BackendError(error.what());
    }
    impl.sounds.RegisterClips(world.GetResources());
    impl.audio.Load(impl.sounds);
    log::Infof("sounds: {} from {}", impl.sounds.Count(), (impl.config.assets / "sounds").string());
    // Headless, only a screenshot draws, and its Compose packs the sprites first; most headless
    // runs (the balance tools', the scenario tests') never draw and so never pack them.
    const SpriteLibrary* library = world.Service<SpriteLibrary>();
    if (library && !impl.config.headless) {
        impl.world.Upload(*library);
        impl.spriteVersion = library->Version();
    }
}

bool Backend::PumpEvents(World& world) {
    const EventPump::Result result = _impl->events.Pump(world);
    if (result.toggleDebug) ToggleDebugOverlay();
    return !result.quit;
}

void Backend::Impl::Compose(World& w) {
    if (const SpriteLibrary* library = w.Service<SpriteLibrary>();
        library && library->Version() != spriteVersion) {
        world.Upload(*library);
        spriteVersion = library->Version();
    }
    display.BeginFrame();
    fonts.BeginFrame();
    batch.Begin();
    const SDL_FRect& viewport = display.Viewport();
    world.Draw(w, viewport);
    interface.Draw(w, viewport, display.Scale());
    if (debugOverlay) DrawDebugOverlay(w);
    // The world beyond the view (sprites past its sides in a wide window) stays out of the
    // letterbox bars.
    const SDL_Rect clip{static_cast<int>(std::floor(viewport.x)), static_cast<int>(std::floor(viewport.y)),
                        static_cast<int>(std::ceil(viewport.x + viewport.w) - std::floor(viewport.x)),
                        static_cast<int>(std::ceil(viewport.y + viewport.h) - std::floor(viewport.y))};
    SDL_RenderSetClipRect(display.Renderer(), &clip);
    batch.Flush(display.Renderer());
    SDL_RenderSetClipRect(display.Renderer(), nullptr);
    stats = {batch.Calls(), batch.Shapes()};
}

void Backend::Impl::DrawDebugOverlay(const World& w) {
    const float scale = display.Scale();
    const SDL_FRect& viewport = display.Viewport();
    const auto enemies = w.FindAllWithTag("Enemy").size();
    const std::string line = fmt::format("{:.1f} ms  {} enemies  {} objects  {} calls", frameMilliseconds,
                                         enemies, w.SceneObjectCount(), stats.geometryCalls);
    const SDL_FRect box{viewport.x + 8 * scale, viewport.y + 8 * scale, viewport.w - 16 * scale, 40 * scale};
    const SDL_FPoint size = text.Measure(line, static_cast<int>(18 * scale));
    const SDL_FPoint back[4] = {{box.x - 4 * scale, box.y - 2 * scale},
                                {box.x + size.x + 4 * scale, box.y - 2 * scale},
                                {box.x + size.x + 4 * scale, box.y + size.y + 2 * scale},
                                {box.x - 4 * scale, box.y + size.y + 2 * scale}};
    batch.Quad(atlas.Solid(), back, SDL_Color{0, 0, 0, 160});
    TextStyle style;
    style.pixelSize = static_cast<int>(18 * scale);
    style.color = {120, 255, 120, 255};
    style.wrap = false;
    style.richText = false;
    text.Draw(line, box, style);
    interface.DrawColliders(w);
}

void Backend::Draw(World& world) {
    Impl& impl = *_impl;
    const auto now = std::chrono::steady_clock::now();
    impl.frameMilliseconds = std::chrono::duration<float, std::milli>(now - impl.lastDraw).count();
    impl.lastDraw = now;
    impl.Compose(world);
    impl.display.Present();
}

void Backend::PlayAudio(World& world) {
    _impl->audio.Update(world);
}

std::string Backend::Screenshot(World& world, const std::string& path) {
    _impl->Compose(world);
    return _impl->display.SavePng(path);
}

bool Backend::Headless() const {
    return _impl->config.headless;
}
bool Backend::SoundAvailable() const {
    return _impl->audio.Available();
}
const FrameStats& Backend::LastFrame() const {
    return _impl->stats;
}
void Backend::ToggleDebugOverlay() {
    _impl->debugOverlay = !_impl->debugOverlay;
}

}  // namespace rw::sdl
