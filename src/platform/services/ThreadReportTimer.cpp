// The desktop's ReportTimer: one worker thread sleeps until the earliest report is due.
#include "platform/services/ReportTimer.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace rw {
namespace {

class ThreadReportTimer final : public ReportTimer {
public:
    explicit ThreadReportTimer(MainThreadQueue& queue) : ReportTimer(queue) {}
    ~ThreadReportTimer() override {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        if (_worker.joinable()) _worker.join();
    }

private:
    void Wait(std::chrono::steady_clock::duration delay, std::function<void()> report) override {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(Job{std::chrono::steady_clock::now() + delay, std::move(report)});
            // Started by the first wait: a game whose loads go by the frames (headless) never
            // waits, and a start and an exit then make and join no thread.
            if (!_worker.joinable()) _worker = std::thread([this] { Run(); });
        }
        _wake.notify_all();
    }

    struct Job {
        std::chrono::steady_clock::time_point due;
        std::function<void()> report;
    };

    void Run() {
        std::unique_lock lock(_mutex);
        while (!_stopping) {
            if (_jobs.empty()) {
                _wake.wait(lock);
                continue;
            }
            const auto next = std::min_element(_jobs.begin(), _jobs.end(),
                                               [](const Job& a, const Job& b) { return a.due < b.due; });
            // A copy: the wait reads the time again after waking, when After may have grown
            // the list (and freed the job) meanwhile.
            const std::chrono::steady_clock::time_point due = next->due;
            if (due > std::chrono::steady_clock::now()) {
                _wake.wait_until(lock, due);
                continue;
            }
            std::function<void()> report = std::move(next->report);
            _jobs.erase(next);
            lock.unlock();
            Queue().Post(std::move(report));
            lock.lock();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<Job> _jobs;
    bool _stopping = false;
    std::thread _worker;  // last: every member it uses exists before it starts
};

}  // namespace

std::unique_ptr<ReportTimer> ReportTimer::Make(MainThreadQueue& queue) {
    return std::make_unique<ThreadReportTimer>(queue);
}

}  // namespace rw
