// Engine overhead: frame cost per behaviour, the cost of copying a prototype, and the heap
// traffic of a steady frame full of waiting sequences and delayed calls.
#include "AllocationCounter.hpp"

#include "platform/core/World.hpp"

#include <benchmark/benchmark.h>

namespace rw::bench {
namespace {

constexpr float kFrame = 1.0f / 60;

class Idle : public Behaviour {
public:
    // The pointer is passed to DoNotOptimize so the body counts as work the compiler has to keep,
    // while costing next to nothing itself.
    void OnUpdate() override { benchmark::DoNotOptimize(this); }
};

class Waiter : public Behaviour {
public:
    // Waits again after each wait, so the sequence never finishes. At kFrame a wait lasts about
    // 60,000 frames (1000 s * 60), so nearly every frame only finds it still pending.
    Sequence Loop() {
        while (true) co_await WaitSeconds(1000.0f);
    }
    void Ring() {}
};

class Part : public Behaviour {
public:
    float speed = 1;
    Ref<GameObject> link;
    void OnUpdate() override {}
};

void FrameWithIdleBehaviours(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("idle").AddComponent<Idle>();
    // One frame runs before timing starts, so work done only on the first frame stays out of the
    // mean.
    world.Frame(kFrame);
    for (auto _ : state) world.Frame(kFrame);
    state.SetLabel("behaviours=" + std::to_string(state.range(0)));
}
BENCHMARK(FrameWithIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

void CopyPrototype(benchmark::State& state) {
    World world;
    // 4 objects, 8 components, with references inside the hierarchy to redirect.
    GameObject& root = world.CreatePrototype("Enemy");
    GameObject& a = world.CreatePrototype("Body", &root.GetTransform());
    GameObject& b = world.CreatePrototype("Shadow", &root.GetTransform());
    GameObject& c = world.CreatePrototype("Effect", &a.GetTransform());
    // Two Parts on each of the four objects make the eight components. One links to a, the other
    // to its own object, so every link targets something inside the copied hierarchy.
    for (GameObject* o : {&root, &a, &b, &c}) {
        o->AddComponent<Part>().link = a;
        o->AddComponent<Part>().link = *o;
    }
    std::vector<GameObject*> copies;
    // Room for 65,536 pointers up front, so push_back never reallocates inside the timed loop. The
    // capacity is also the batch size tested below.
    copies.reserve(1 << 16);
    for (auto _ : state) {
        copies.push_back(&world.Instantiate(root));
        // A full batch is destroyed with the timer paused, so only Instantiate is measured and the
        // number of live copies stays bounded. clear() keeps the capacity, so the next batch fills
        // to the same size.
        if (copies.size() == copies.capacity()) {
            state.PauseTiming();
            for (GameObject* copy : copies) world.Destroy(*copy);
            world.Frame(kFrame);
            copies.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(CopyPrototype)->Unit(benchmark::kMicrosecond);

void SteadyFrameWithWaits(benchmark::State& state) {
    World world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 1000; ++i) {
        auto& waiter = world.CreateObject("waiter").AddComponent<Waiter>();
        waiter.StartSequence(waiter.Loop());
        waiter.Invoke(&Waiter::Ring, 1000.0f);
    }
    world.RunFrames(3);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // Opened inside the loop and read right after the frame, so setup and warm-up calls are
        // left out.
        AllocationScope scope;
        world.Frame(kFrame);
        allocations += scope.Count();
    }
    state.counters["malloc_calls/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(SteadyFrameWithWaits)->Unit(benchmark::kMicrosecond);

class Flasher : public Behaviour {
public:
    Sequence Flash() { co_await WaitSeconds(0.1f); }
    // Starts a new flash every frame without waiting for the last. At kFrame, 0.1 s spans about 6
    // frames, so some 1,200 sequences overlap across 200 flashers.
    void OnUpdate() override { StartSequence(Flash()); }
};

// Every hit starts a short flash; once warm, starting them costs no heap allocation.
void FrameStartingSequences(benchmark::State& state) {
    World world;
    for (int i = 0; i < 200; ++i) world.CreateObject("flasher").AddComponent<Flasher>();
    // The warm-up must outlast one flash, so that sequences are ending as well as starting before
    // the count begins.
    world.RunFrames(30);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        world.Frame(kFrame);
        allocations += scope.Count();
    }
    state.counters["malloc_calls/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(FrameStartingSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw::bench
