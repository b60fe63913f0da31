/*
 * Posted reports collect under a lock, then run outside it in batches.
 */
#include "platform/core/MainThreadQueue.hpp"

namespace rw {

void MainThreadQueue::Post(std::function<void()> report) {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(report));
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard lock(_mutex);
        if (_pending.empty()) return;
        // The swap lets reports run unlocked, so one may call Post without deadlock.
        _delivering.swap(_pending);
    }
    for (auto& report : _delivering) report();
    _delivering.clear();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(_mutex);
    return _pending.empty();
}

}  // namespace rw
