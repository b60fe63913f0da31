// The SDL backend's budgets: a frame of many sprites from one atlas under a full interface,
// drawn by SDL's software renderer at 540x960 (ms per frame, geometry calls per frame), and the
// time from start to the first drawn frame of an empty scene.
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Vignette.hpp"
#include "platform/sdl/Backend.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Two benchmarks share one headless set-up. BM_SoftwareFrame builds its scene once and times only
// the backend's Draw, while BM_StartToFirstFrame repeats the whole start inside the timed loop.
// Both keep one order: PrepareWorld, open the backend, load its assets, load the scene, run one
// world frame, draw. The world is declared before the backend, so the backend is destroyed first.
constexpr const char* kEnemy = R"(name bench_enemy
ppu 16
palette
g 3c9c48
d 1e5024
e ffffff
frame
....dddddddd....
..ddggggggggdd..
.dggggggggggggd.
.dggeeggggeeggd.
dgggeeggggeegggd
dggggggggggggggd
dggggggggggggggd
dgggggddddgggggd
dggggggggggggggd
.dggggggggggggd.
.dggggggggggggd.
..ddggggggggdd..
....dddddddd....
)";

// A run's interface: a top bar with a filled experience bar and texts, ability icons, the
// joystick, and a pause button — about what a map scene shows at once.
void BuildInterface(rw::World& world, const rw::SpritePtr& icon) {
    using namespace rw;
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    canvas.AddComponent<Canvas>();
    Transform& top = canvas.GetTransform();
    // Hangs an element straight from the canvas and returns it, so the caller can add what it
    // draws. The anchor is a fraction of the canvas with y = 1 at the top, and the offset counts
    // from there with y upwards: {0.5, 1} and {0, -24} put the bar 24 below the top middle.
    auto element = [&](const char* name, Vec2 anchor, Vec2 size, Vec2 offset) -> GameObject& {
        GameObject& o = world.CreateObject(name, &top);
        o.AddComponent<RectTransform>([&](RectTransform& r) { r.Pin(anchor, size, offset); });
        return o;
    };
    element("Bar", {0.5f, 1}, {520, 28}, {0, -24}).AddComponent<Image>([](Image& i) {
        i.color = {0.2f, 0.5f, 1, 1};
        i.type = ImageType::Filled;
        i.fillAmount = 0.6f;
    });
    // Two columns and two rows: label 3 gets x = -130 + 260 = 130 and y = -70 - 40 = -110.
    for (int i = 0; i < 4; ++i) {
        element("Label", {0.5f, 1}, {240, 40},
                {-130.0f + 260.0f * static_cast<float>(i % 2), -70.0f - 40.0f * static_cast<float>(i / 2)})
            .AddComponent<Text>([&](Text& t) {
                t.color = Color::White();
                t.fontSize = 26;
                t.SetText(i == 0   ? "Time 12:34"
                          : i == 1 ? "Kills <color=#ffcc00>1234</color>"
                          : i == 2 ? "Level 7"
                                   : "Coins 250");
            });
    }
    // Icons stand 44 apart, leaving gaps of 4; the last one is at 30 + 44 * 11 = 514.
    for (int i = 0; i < 12; ++i) {
        element("Icon", {0, 1}, {40, 40}, {30.0f + 44.0f * static_cast<float>(i), -170})
            .AddComponent<Image>([&](Image& im) { im.sprite = icon; });
    }
    // The handle overlaps the base and both are translucent, so the frame includes blending over
    // blending.
    element("JoystickBase", {0.5f, 0}, {180, 180}, {0, 160}).AddComponent<Image>([](Image& i) {
        i.color = {1, 1, 1, 0.3f};
    });
    element("JoystickHandle", {0.5f, 0}, {80, 80}, {30, 180}).AddComponent<Image>([](Image& i) {
        i.color = {1, 1, 1, 0.7f};
    });
    GameObject& pause = element("PauseButton", {1, 1}, {64, 64}, {-40, -120});
    pause.AddComponent<Image>([](Image& i) { i.color = {0.9f, 0.9f, 0.9f, 1}; });
    pause.AddComponent<Button>();
}

// Runs as the scene's builder, so PrepareWorld must have provided the sprite library and the
// standard materials by the time the scene loads.
void BuildSprites(rw::World& world, int count) {
    using namespace rw;
    auto& library = *world.Service<SpriteLibrary>();
    const SpritePtr enemy = library.Get("bench_enemy");
    GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    // Half the view's height: 16 units high, and so 9 wide at 540x960. The scatter below fills
    // that same area.
    camera.AddComponent<Camera>([](Camera& c) { c.orthographicSize = 8; });
    camera.AddComponent<Vignette>([](Vignette& v) { v.SetFalloff(0.4f); });
    const MaterialPtr white = world.GetResources().Share<Material>("White");
    for (int i = 0; i < count; ++i) {
        GameObject& o = world.CreateObject("Enemy");
        // A fixed scatter, the same in every run. For i = 3, 111 % 90 = 21 gives x = -2.4, and 159
        // % 160 = 159 gives y = 7.9. The pattern repeats after 1,440 sprites, so with 5,000 each
        // spot holds three or four.
        const float x = static_cast<float>((i * 37) % 90) / 90.0f * 9.0f - 4.5f;
        const float y = static_cast<float>((i * 53) % 160) / 160.0f * 16.0f - 8.0f;
        o.GetTransform().SetPosition({x, y, 0});
        o.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = enemy;
            r.flipX = i % 2 == 0;
            r.sortingOrder = i % 3;               // a few layers, as enemies, pick-ups and shots use
            if (i % 50 == 0) r.material = white;  // some hit flashes
        });
    }
    BuildInterface(world, enemy);
}

std::unique_ptr<rw::sdl::Backend> OpenHeadless() {
    rw::sdl::BackendConfig config;
    config.headless = true;
    return rw::sdl::Backend::Open(config);
}

// Puts in place what the scene builder looks up, so it has to come before LoadSceneNow.
// BuildSprites finds the sprite by the name bench_enemy; a rename must reach both.
void PrepareWorld(rw::World& world) {
    rw::RenderSystem::Install(world);
    rw::UiSystem::Install(world);
    rw::Material::RegisterStandard(world.GetResources());
    auto& library = world.Provide(std::make_shared<rw::SpriteLibrary>());
    library.Add(rw::SpriteSource::Parse(kEnemy, "bench_enemy.sprite"));
}

void BM_SoftwareFrame(benchmark::State& state) {
    rw::World world;
    PrepareWorld(world);
    const int count = static_cast<int>(state.range(0));
    // The count is captured by value because the world keeps the builder and calls it later, on
    // loading.
    world.RegisterScene("Bench", 1, [count](rw::World& w) { BuildSprites(w, count); });
    auto backend = OpenHeadless();
    backend->LoadAssets(world);
    world.LoadSceneNow("Bench");
    world.Frame(1.0f / 60.0f);
    // The world does not advance between draws, so each iteration draws the same state and the
    // counters of the last frame stand for the others.
    for (auto _ : state) backend->Draw(world);
    state.counters["geometry_calls"] = backend->LastFrame().geometryCalls;
    state.counters["shapes"] = backend->LastFrame().shapes;
    state.SetLabel("software renderer, 540x960");
}
// Both sizes carry the same interface, so the difference between their times is the cost of 4,500
// more sprites.
BENCHMARK(BM_SoftwareFrame)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// World and backend are local to the loop body, so each iteration starts from nothing, and their
// destruction is timed along with the start.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        rw::World world;
        PrepareWorld(world);
        world.RegisterScene("Empty", 1,
                            [](rw::World& w) { w.CreateObject("Main Camera").AddComponent<rw::Camera>(); });
        auto backend = OpenHeadless();
        backend->LoadAssets(world);
        world.LoadSceneNow("Empty");
        world.Frame(1.0f / 60.0f);
        backend->Draw(world);
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
