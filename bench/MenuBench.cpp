// The menu's budgets: from the start of the program to the menu's first frame, headless (as the
// program starts: sprites, sounds, texts, progress store, content, the scene and one frame, then
// the headless backend's Draw, which the desktop program never calls headless: it draws the
// frame with the software renderer into the off-screen picture and, being the first, packs the
// sprites and makes the atlas page it draws from; and the whole headless process as the balance
// tools start it, which draws nothing), and one menu frame while 50 coins fly into the counter
// (the frame's logic, and the same with the headless drawing). Neither start measures a window.
#include "AllocationCounter.hpp"
#include "MapBench.hpp"
#include "content/Content.hpp"
#include "endgame/GameOver.hpp"
#include "meta/Coins.hpp"
#include "platform/core/World.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/sdl/Backend.hpp"
#include "platform/services/FileAnalytics.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/services/SqliteProgressStore.hpp"
#include "records/StoreKeys.hpp"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace rw;
using rw::bench::AllocationScope;
using rw::bench::Assets;
using rw::bench::InstallSystems;

constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path FreshDir(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("runewake_bench_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::unique_ptr<sdl::Backend> OpenHeadless() {
    sdl::BackendConfig config;
    config.headless = true;
    config.assets = Assets();
    return sdl::Backend::Open(config);
}

void MenuStartToFirstHeadlessFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path data = FreshDir("start");
        state.ResumeTiming();
        World world;
        InstallSystems(world, true);
        world.Provide(std::make_shared<SpriteLibrary>()).LoadDirectory(Assets() / "sprites");
        const std::unique_ptr<sdl::Backend> backend = OpenHeadless();
        backend->LoadAssets(world);
        world.Provide(std::make_shared<Localization>(Assets() / "locale"));
        world.Provide<ProgressStore>(std::make_shared<SqliteProgressStore>(data));
        world.Provide<AnalyticsClient>(std::make_shared<FileAnalytics>(data));
        RegisterContent(world, Assets());
        if (!world.LoadSceneNow("Menu")) {
            state.SkipWithError("no Menu scene");
            return;
        }
        world.Frame(kFrame);
        backend->Draw(world);
    }
}
BENCHMARK(MenuStartToFirstHeadlessFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

/// The release program beside this benchmark (build/<preset>/runewake), started headless as the
/// balance tools and scenario scripts start it: it runs the menu's first frame and quits. The
/// whole process: loading and linking its libraries, the start, the frame, the exit.
void ProgramStartToFirstHeadlessMenuFrame(benchmark::State& state) {
    std::error_code error;
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "runewake";
    if (error || !std::filesystem::exists(program)) {
        state.SkipWithError("no runewake program beside the benchmark");
        return;
    }
    const std::filesystem::path dir = FreshDir("program");
    std::ofstream(dir / "first.script") << "frames 1\nquit\n";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir / "data");
        const std::string command = "'" + program.string() + "' --headless --data-dir '" +
                                    (dir / "data").string() + "' --assets '" + Assets().string() +
                                    "' --script '" + (dir / "first.script").string() + "' >/dev/null 2>&1";
        state.ResumeTiming();
        const int raw = std::system(command.c_str());
        if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}
BENCHMARK(ProgramStartToFirstHeadlessMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

/// The menu with a payout of 1,000 coins pending: 50 coins, all released within half a second,
/// so that for a while every one of them is on its way.
struct MenuWithCoins {
    World world;
    std::shared_ptr<MemoryProgressStore> store = std::make_shared<MemoryProgressStore>();
    std::unique_ptr<sdl::Backend> backend;

    explicit MenuWithCoins(bool draw) {
        InstallSystems(world, true);
        world.Provide(std::make_shared<SpriteLibrary>()).LoadDirectory(Assets() / "sprites");
        if (draw) {
            backend = OpenHeadless();
            backend->LoadAssets(world);
        }
        world.Provide(std::make_shared<Localization>(Assets() / "locale"));
        world.Provide<ProgressStore>(store);
        RegisterContent(world, Assets());
    }

    /// Opens the menu anew and runs it until all 50 coins fly; false if they never do.
    bool Launch() {
        store->Set(StoreKeys::kCoins, 1000);
        GameOver::Coins = 1000;
        if (!world.LoadSceneNow("Menu") || !Coins::Instance()) return false;
        Coins::Instance()->durationSpawn = 0.5f;
        for (int i = 0; i < 120 && Coins::Instance()->CoinsInFlight() < Coins::kMaxFlyingCoins; ++i)
            world.Frame(kFrame);
        return Coins::Instance()->CoinsInFlight() == Coins::kMaxFlyingCoins;
    }
};

void MenuFrameWith50FlyingCoins(benchmark::State& state) {
    const bool draw = state.range(0) == 1;
    MenuWithCoins menu(draw);
    if (!menu.Launch()) {
        state.SkipWithError("the coins never all flew");
        return;
    }
    std::uint64_t frames = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        if (Coins::Instance()->CoinsInFlight() < Coins::kMaxFlyingCoins) {
            state.PauseTiming();
            if (!menu.Launch()) {
                state.SkipWithError("the coins never all flew");
                return;
            }
            state.ResumeTiming();
        }
        const AllocationScope scope;
        menu.world.Frame(kFrame);
        if (draw) menu.backend->Draw(menu.world);
        allocations += scope.Count();
        ++frames;
    }
    state.counters["malloc_calls/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    GameOver::Coins = 0;
}
BENCHMARK(MenuFrameWith50FlyingCoins)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
