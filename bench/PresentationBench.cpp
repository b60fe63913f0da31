// Presentation advanced headless: 5,000 sprite renderers each driven by an animator plus 200
// looping particle effects, one frame at a time; and the draw list the backend sorts from them.
// Reports heap allocations per steady frame next to the time (budget: 1 ms, 0 allocations).
#include "AllocationCounter.hpp"

#include "platform/anim/AnimationSystem.hpp"
#include "platform/core/World.hpp"
#include "platform/render/RenderSystem.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace rw::bench {
namespace {

// Both benchmarks run on the same kind of scene, built and run in for two simulated seconds by
// Scene's constructor. Each animator owns clips whose curves write into its object's sprite
// renderer, and the render system gathers its draw list from the world. PresentationFrame times
// whole world frames; PresentationDrawList leaves the world still and times the gathering alone.
// Each opens its AllocationScope only after set-up, so the cost of building stays out of the
// counters.
constexpr float kFrame = 1.0f / 60;

// The keys hold their value until the next one, an eighth of a second each: with firstFrame 4,
// time 0.3 s has passed the key at 0.25 and shows frame 6. The clip runs on to 0.5 s so that the
// fourth frame gets its full share before the loop. firstFrame + 3 must be a valid index into the
// sprite's frames.
AnimationClip FrameLoop(const std::string& name, Ref<SpriteRenderer> renderer, int firstFrame, bool bob) {
    AnimationClip clip(name, 0.5f, WrapMode::Loop);
    clip.AddCurve(AnimationCurve({{0, float(firstFrame)},
                                  {0.125f, float(firstFrame + 1)},
                                  {0.25f, float(firstFrame + 2)},
                                  {0.375f, float(firstFrame + 3)}},
                                 IntFieldSetter(renderer, &SpriteRenderer::frame), Interpolation::Constant));
    if (bob) {
        // Alpha starts and ends at 1, so the loop closes without a jump. The setter looks the
        // renderer up on each call and does nothing if it is gone.
        clip.AddCurve(AnimationCurve({{0, 1}, {0.25f, 0.8f}, {0.5f, 1}}, [renderer](float a) {
            if (SpriteRenderer* r = renderer.Get()) r->color.a = a;
        }));
    }
    return clip;
}

// The animator pointers belong to objects in `world` and are valid only while those objects exist.
struct Scene {
    World world;
    std::vector<Animator*> animators;

    Scene(int sprites, int effects) {
        RenderSystem::Install(world);
        AnimationSystem::Install(world);
        auto sheet = std::make_shared<Sprite>(Sprite{"enemy", "enemy", {}});
        for (int i = 0; i < 8; ++i) sheet->frames.push_back({i * 16, 0, 16, 16});
        for (int i = 0; i < sprites; ++i) {
            GameObject& o = world.CreateObject("enemy");
            o.GetTransform().SetPosition({float(i % 100), float(i / 100), 0});
            auto& renderer = o.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sprite = sheet; });
            AnimatorController c;
            c.AddBool("Run");
            const int idle = c.AddState("Idle", FrameLoop("idle", renderer, 0, false));
            const int run = c.AddState("Run", FrameLoop("run", renderer, 4, true));
            // The two transitions test one bool for opposite values, so each value of Run has one
            // state to rest in.
            c.AddTransition(idle, run).WhenBool("Run", true);
            c.AddTransition(run, idle).WhenBool("Run", false);
            auto& animator = o.AddComponent<Animator>();
            animator.SetController(std::move(c));
            animator.SetBool("Run", i % 2 == 0);
            animators.push_back(&animator);
        }
        for (int i = 0; i < effects; ++i) {
            GameObject& o = world.CreateObject("trail");
            o.GetTransform().SetPosition({float(i), 0, 0});
            o.AddComponent<ParticleSystem>([](ParticleSystem& p) {
                p.looping = true;
                p.duration = 1;
                // The cap is never the limit: 30 a second living at most 1.2 s is 36 particles,
                // and two bursts of 5 can overlap for 0.2 s, which makes 46 of 48.
                p.rateOverTime = 30;
                p.bursts = {{0, 5}};
                p.maxParticles = 48;
                p.startLifetimeMin = 0.6f;
                p.startLifetimeMax = 1.2f;
                p.simulationSpace = SimulationSpace::World;
            });
        }
        // Two seconds outlast the longest particle life, 1.2 s, and cover four rounds of the
        // half-second clips.
        world.RunSeconds(2.0, kFrame);  // every effect at its steady count, every buffer sized
    }
};

void PresentationFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::uint64_t frames = 0;
    const AllocationScope allocations;
    for (auto _ : state) {
        // Flip a few animators each frame, as running and stopping mages do.
        scene.animators[frames % scene.animators.size()]->SetBool("Run", frames % 2 == 0);
        scene.world.Frame(kFrame);
        ++frames;
    }
    state.counters["malloc_calls/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    // A snapshot after the last frame, not an average over the run.
    int particles = 0;
    RenderSystem::Of(scene.world)->Particles().ForEach([&](ParticleSystem& p) {
        particles += p.ParticleCount();
    });
    state.counters["particles"] = particles;
}
BENCHMARK(PresentationFrame)->Args({5000, 200})->Unit(benchmark::kMicrosecond);

void PresentationDrawList(benchmark::State& state) {
    Scene scene(5000, 200);
    std::vector<RenderSystem::DrawItem> items;
    // This untimed call grows the vector before counting starts; the timed calls reuse its
    // capacity.
    RenderSystem::Of(scene.world)->CollectDrawList(items);
    const AllocationScope allocations;
    std::uint64_t calls = 0;
    for (auto _ : state) {
        RenderSystem::Of(scene.world)->CollectDrawList(items);
        benchmark::DoNotOptimize(items.data());
        ++calls;
    }
    state.counters["malloc_calls/call"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(calls);
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(PresentationDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw::bench
