// The headless autopilot playing Map_1 as the balance report runs it: the map's own waves, the
// mage taking its level-ups by tapping the panel, steering away from the crowd and after
// pick-ups. The mage cannot die here (its health is out of the crowd's reach), so every timed
// frame is a frame of play, after a minute of it. Timed: the brain's decision and the frame
// together. Counters: think_us, the brain's share of a frame; brain_malloc_calls/frame, the brain's own
// calls of the allocator per frame, and per frame in which it steered (no level-up panel to
// choose from): it runs before every frame of every balance run, so steering must not allocate;
// the frame's allocations, all and in steady frames; enemies active at the end.
#include "AllocationCounter.hpp"
#include "MapBench.hpp"

#include "app/Autopilot.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UiSystem.hpp"
#include "progression/Abilities.hpp"
#include "run/EnemySpawner.hpp"
#include "run/Player.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace rw::bench {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUpFrames = 3600;  // a minute: the waves have grown and abilities are taken
constexpr float kMageHealth = 1e9f;

/// What the autopilot may do, over the bench's world: taps and the joystick, as in the program.
class BenchActions final : public app::ScriptActions {
public:
    explicit BenchActions(World& world) : _world(world) {}

    std::optional<std::string> Tap(const std::string& name) override {
        UiSystem* ui = UiSystem::Of(_world);
        if (ui && ui->Tap(name) == TapResult::Pressed) return std::nullopt;
        return std::string("not tapped");
    }
    void Joystick(float x, float y) override {
        if (Input* input = Input::Of(_world)) {
            input->SetJoystickOverride(x == 0 && y == 0 ? std::nullopt : std::optional<Vec2>(Vec2(x, y)));
        }
    }
    void Key(const std::string&) override {}
    void PointerUp() override {
        if (Input* input = Input::Of(_world)) input->ReleasePrimaryPointer();
    }
    std::optional<std::string> EndAd(bool) override { return std::string("no advertisement"); }
    bool AdOnScreen() const override { return false; }
    void SetAutopilot(bool) override {}
    app::StateValue State() const override { return {}; }
    std::optional<std::string> Screenshot(const std::string&) override { return std::string("headless"); }
    void SetPref(const std::string&, std::int32_t) override {}
    std::optional<std::int32_t> Pref(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> Unlock(const std::string&) override { return std::string("not here"); }

private:
    World& _world;
};

void AutopilotFrame(benchmark::State& state) {
    MapBench map(state);
    if (!map.player) return;
    World& world = map.world;
    map.player->Value = map.player->_maxHealth = kMageHealth;
    const std::unique_ptr<app::AutopilotBrain> brain = app::MakeAutopilotBrain();
    if (!brain) {
        state.SkipWithError("this build has no autopilot brain");
        return;
    }
    BenchActions actions(world);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        brain->Think(world, actions);
        world.Frame(kFrame);
    }

    const Abilities* panel = world.FindObjectOfType<Abilities>(true);
    using Clock = std::chrono::steady_clock;
    double thinkSeconds = 0;
    std::uint64_t brainAllocations = 0, steeringAllocations = 0, steeringFrames = 0;
    FrameAllocations allocations;
    for (auto _ : state) {
        // With the level-up panel shown the brain chooses; otherwise it steers.
        const bool steering = !panel || !panel->Object().ActiveInHierarchy();
        allocations.BeginFrame();
        const auto t0 = Clock::now();
        const AllocationScope thinking;
        brain->Think(world, actions);
        const std::uint64_t made = thinking.Count();
        const auto t1 = Clock::now();
        brainAllocations += made;
        if (steering) {
            steeringAllocations += made;
            ++steeringFrames;
        }
        world.Frame(kFrame);
        allocations.EndFrame();
        thinkSeconds += std::chrono::duration<double>(t1 - t0).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["think_us"] = thinkSeconds * 1e6 / frames;
    state.counters["brain_malloc_calls/frame"] = static_cast<double>(brainAllocations) / frames;
    state.counters["choosing_frames"] = frames - static_cast<double>(steeringFrames);
    state.counters["brain_malloc_calls/steering_frame"] =
        steeringFrames ? static_cast<double>(steeringAllocations) / static_cast<double>(steeringFrames) : 0.0;
    allocations.Report(state);
    const EnemySpawner* spawner = world.FindObjectOfType<EnemySpawner>(true);
    state.counters["enemies"] = spawner ? spawner->ActiveCount() : 0;
}
BENCHMARK(AutopilotFrame)->Unit(benchmark::kMicrosecond)->MinTime(1);

}  // namespace
}  // namespace rw::bench
