// FrameTimes: the wall-clock time of each timed frame, kept apart by whether the frame ran a
// physics step (at 60 frames a second and 50 steps, one frame in six runs none and is far
// cheaper, so a mean over all frames says less than it seems). Reports the median, the 95th
// percentile and the mean of the frames with a step, and the mean of those without.
#pragma once

#include "platform/core/World.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace rw::bench {

class FrameTimes {
public:
    explicit FrameTimes(std::size_t expectedFrames = 4096) {
        _step.reserve(expectedFrames);
        _plain.reserve(expectedFrames / 4);
    }

    /// Runs one frame of `world`, timed; returns its seconds (for SetIterationTime).
    double Frame(World& world, float dt);
    /// step_p50_ms, step_p95_ms, step_mean_ms, plain_mean_ms and step_frames%.
    void Report(benchmark::State& state) const;
    /// The mean of the frames with a step, in seconds.
    double StepMean() const;

private:
    std::vector<double> _step, _plain;
};

}  // namespace rw::bench
