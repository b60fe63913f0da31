// Services: the progress store's read from memory and durable write, loading the locale tables
// with their collators, and the per-use costs of texts, comparison and the analytics outbox.
#include "platform/services/FileAnalytics.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/LocalizedText.hpp"
#include "platform/services/SqliteProgressStore.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rw::bench {
namespace {

namespace fs = std::filesystem;

// A scratch data dir on the same disk the game writes to (the temp dir), removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "runewake-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!_path.empty()) fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// The repository's data/locale, found upwards from the benchmark binary.
fs::path LocaleDir() {
    std::error_code ec;
    for (fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
         !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (fs::exists(dir / "data" / "locale" / "en.json")) return dir / "data" / "locale";
    }
    return fs::current_path() / "data" / "locale";
}

std::vector<std::string> StoreKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(i % 3 == 0 ? "BestTime_" + std::to_string(i) : std::to_string(-7919 * i));
    return keys;
}

void StoreGet(benchmark::State& state) {
    ScratchDir dir;
    SqliteProgressStore store(dir.Path());
    const auto keys = StoreKeys(200);
    for (std::size_t i = 0; i < keys.size(); i += 2) store.Set(keys[i], static_cast<int>(i));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Get(keys[next], 1));  // half present, half absent
        next = (next + 1) % keys.size();
    }
}
BENCHMARK(StoreGet);

// Every Set changes the value, so each one is a real, synced write.
void StoreSetDurable(benchmark::State& state) {
    ScratchDir dir;
    SqliteProgressStore store(dir.Path());
    const auto keys = StoreKeys(50);
    int value = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        store.Set(keys[next], ++value);
        next = (next + 1) % keys.size();
    }
    state.SetLabel(store.Persistent() ? "on disk" : "NOT PERSISTENT");
}
BENCHMARK(StoreSetDurable)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The first writes of a launch, while the log file is still growing (the game's usual case:
// a few sets per run). The store is reopened every 32 sets, outside the timing.
void StoreSetDurableFreshLog(benchmark::State& state) {
    ScratchDir dir;
    auto store = std::make_unique<SqliteProgressStore>(dir.Path());
    const auto keys = StoreKeys(32);
    int value = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        store->Set(keys[next], ++value);
        if (++next == keys.size()) {
            state.PauseTiming();
            store.reset();
            store = std::make_unique<SqliteProgressStore>(dir.Path());
            next = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(StoreSetDurableFreshLog)->UseRealTime()->Unit(benchmark::kMicrosecond);

void StoreOpen(benchmark::State& state) {
    ScratchDir dir;
    {
        SqliteProgressStore store(dir.Path());
        for (const auto& key : StoreKeys(100)) store.Set(key, 1);
    }
    for (auto _ : state) {
        SqliteProgressStore store(dir.Path());
        benchmark::DoNotOptimize(store.Get("BestTime_0"));
    }
}
BENCHMARK(StoreOpen)->Unit(benchmark::kMillisecond);

// Both locale files plus a collator and number symbols per language. ICU keeps the collation
// rules it has read for the life of the process, so the game's start pays the first, cold load;
// run this one alone (--benchmark_filter=LoadLocalizationCold) to measure exactly that.
void LoadLocalizationCold(benchmark::State& state) {
    const fs::path dir = LocaleDir();
    for (auto _ : state) {
        Localization localization(dir);
        benchmark::DoNotOptimize(localization.Compare("Abwehr", "Äther"));
    }
}
BENCHMARK(LoadLocalizationCold)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same load with ICU's rules already in memory.
void LoadLocalization(benchmark::State& state) {
    const fs::path dir = LocaleDir();
    for (auto _ : state) {
        Localization localization(dir);
        benchmark::DoNotOptimize(localization.Compare("Abwehr", "Äther"));
    }
}
BENCHMARK(LoadLocalization)->Unit(benchmark::kMillisecond);

void CollatorCompare(benchmark::State& state) {
    Localization localization(LocaleDir());
    localization.SetLanguage("de");
    for (auto _ : state) benchmark::DoNotOptimize(localization.Compare("Elektrische Zone", "Eissturm"));
}
BENCHMARK(CollatorCompare);

// A HUD text whose token changes every frame.
void LocalizedTextRender(benchmark::State& state) {
    Localization localization(LocaleDir());
    LocalizedText text(localization, "Interface_EnemiesKilled");
    int kills = 0;
    for (auto _ : state) {
        text.SetToken("kills", ++kills);
        benchmark::DoNotOptimize(text.Text().size());
    }
}
BENCHMARK(LocalizedTextRender);

void AnalyticsLog(benchmark::State& state) {
    ScratchDir dir;
    FileAnalytics analytics(dir.Path());
    for (auto _ : state) analytics.Log("Stars", {{"Map", "Map_2"}, {"Stars", "Star_1"}});
}
BENCHMARK(AnalyticsLog)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw::bench
