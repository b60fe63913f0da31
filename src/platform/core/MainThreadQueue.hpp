// MainThreadQueue: reports made on other threads (the ads client's worker) wait here until the
// world delivers them on the main thread, first thing in a frame. Post is thread-safe; Drain runs
// on the main thread only, and reports posted while draining wait for the next frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace rw {

class MainThreadQueue {
public:
    /// Queues a report; callable from any thread.
    void Post(std::function<void()> report);

    /// Runs every report queued before this call, in posting order. Main thread only.
    void Drain();

    /// True when nothing waits (a snapshot: another thread may post right after).
    bool Empty() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
    std::vector<std::function<void()>> _delivering;
};

}  // namespace rw
