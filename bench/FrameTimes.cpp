/*
 * Times single frames of a world and sorts each sample by whether a physics step ran during it,
 * then turns the two sets into benchmark counters. Samples are kept in seconds and become
 * milliseconds only in the report.
 */
#include "FrameTimes.hpp"

#include <algorithm>
#include <numeric>

namespace rw::bench {

double FrameTimes::Frame(World& world, float dt) {
    using Clock = std::chrono::steady_clock;
    // Read before the frame, because only a change in this count afterwards shows that a step ran.
    const std::uint64_t steps = world.Time().FixedStepCount();
    const auto t0 = Clock::now();
    world.Frame(dt);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // Growth past the reserve would allocate inside the timed stretch: drop the sample instead.
    std::vector<double>& into = world.Time().FixedStepCount() != steps ? _step : _plain;
    if (into.size() < into.capacity()) into.push_back(seconds);
    return seconds;
}

namespace {
double Mean(const std::vector<double>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}
}  // namespace

double FrameTimes::StepMean() const {
    return Mean(_step);
}

void FrameTimes::Report(benchmark::State& state) const {
    std::vector<double> sorted = _step;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double share) {
        if (sorted.empty()) return 0.0;
        // Rounds to the nearest rank: with 5 samples, 0.95 gives 0.95 * 4 + 0.5 = 4.3, so index 4,
        // the largest.
        const auto i = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[i];
    };
    state.counters["step_p50_ms"] = at(0.50) * 1e3;
    state.counters["step_p95_ms"] = at(0.95) * 1e3;
    state.counters["step_mean_ms"] = Mean(_step) * 1e3;
    state.counters["plain_mean_ms"] = Mean(_plain) * 1e3;
    // Counts kept samples only, so dropped frames are missing from the share.
    const double all = static_cast<double>(_step.size() + _plain.size());
    state.counters["step_frames%"] = all > 0 ? 100 * static_cast<double>(_step.size()) / all : 0;
}

}  // namespace rw::bench
