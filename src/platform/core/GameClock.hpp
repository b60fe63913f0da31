// GameClock: the world's time. Scaled time is game time (it stands still at time scale 0);
// unscaled time is real time, for panels that animate while the run is stopped. During physics
// steps DeltaTime() is the fixed step.
#pragma once

#include <cstdint>

namespace rw {

class GameClock {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    float DeltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    /// Scaled seconds since the world began.
    double Now() const { return _now; }
    /// Real seconds since the world began.
    double RealNow() const { return _realNow; }
    std::uint64_t FrameCount() const { return _frame; }
    /// Fixed steps run since the world began.
    std::uint64_t FixedStepCount() const { return _fixedSteps; }
    float TimeScale() const { return _timeScale; }
    bool InFixedStep() const { return _inFixedStep; }

private:
    friend class World;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _now = 0;
    double _realNow = 0;
    double _fixedAccumulator = 0;
    std::uint64_t _frame = 0;
    std::uint64_t _fixedSteps = 0;
    float _timeScale = 1;
    bool _inFixedStep = false;
};

}  // namespace rw
