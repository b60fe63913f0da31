// ReportTimer: hands a report to the main thread's queue once a delay has passed, without
// blocking the caller. On the desktop a worker thread waits out the delays; in the browser,
// which runs the game on one thread, the browser's own timers do (platform/web). Either way the
// report runs when the world drains the queue at the start of a frame, never inside the call
// that scheduled it. Reports still waiting when the timer is destroyed are dropped.
#pragma once

#include "platform/core/MainThreadQueue.hpp"

#include <chrono>
#include <functional>
#include <memory>

namespace rw {

class ReportTimer {
public:
    virtual ~ReportTimer() = default;
    /// Posts `report` to the queue after `delay` (at once for zero).
    virtual void After(std::chrono::steady_clock::duration delay, std::function<void()> report) = 0;

    /// This platform's timer posting to `queue`, which must outlive it.
    static std::unique_ptr<ReportTimer> Make(MainThreadQueue& queue);
};

}  // namespace rw
