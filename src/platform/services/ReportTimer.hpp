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
    ReportTimer(const ReportTimer&) = delete;
    ReportTimer& operator=(const ReportTimer&) = delete;

    /// Posts `report` to the queue after `delay`. With no delay it is posted here and now, so it
    /// reaches the very next frame: a worker thread or a browser timer would let a headless run,
    /// which steps many frames back to back, race past it.
    void After(std::chrono::steady_clock::duration delay, std::function<void()> report) {
        if (delay <= std::chrono::steady_clock::duration::zero()) {
            _queue.Post(std::move(report));
            return;
        }
        Wait(delay, std::move(report));
    }

    /// This platform's timer posting to `queue`, which must outlive it.
    static std::unique_ptr<ReportTimer> Make(MainThreadQueue& queue);

protected:
    explicit ReportTimer(MainThreadQueue& queue) : _queue(queue) {}
    MainThreadQueue& Queue() { return _queue; }

private:
    /// Posts `report` once `delay` (more than zero) has passed.
    virtual void Wait(std::chrono::steady_clock::duration delay, std::function<void()> report) = 0;

    MainThreadQueue& _queue;
};

}  // namespace rw
