// The browser build's ReportTimer: the game has one thread there, so the browser's timers wait
// out the delays and the report is posted to the queue from the timer's callback, on the same
// main thread, to run at the start of the next frame as on the desktop.
#include "platform/services/ReportTimer.hpp"

#include <emscripten/eventloop.h>

#include <chrono>
#include <memory>
#include <vector>

namespace rw {
namespace {

class BrowserReportTimer final : public ReportTimer {
public:
    explicit BrowserReportTimer(MainThreadQueue& queue) : ReportTimer(queue) {}
    ~BrowserReportTimer() override {
        for (const auto& job : _jobs) emscripten_clear_timeout(job->timeout);
    }

private:
    void Wait(std::chrono::steady_clock::duration delay, std::function<void()> report) override {
        auto job = std::make_unique<Job>(Job{this, std::move(report), 0});
        const double milliseconds = std::chrono::duration<double, std::milli>(delay).count();
        job->timeout = emscripten_set_timeout(&BrowserReportTimer::Fire, milliseconds, job.get());
        _jobs.push_back(std::move(job));
    }

    struct Job {
        BrowserReportTimer* owner;
        std::function<void()> report;
        long timeout;
    };

    static void Fire(void* data) {
        Job* job = static_cast<Job*>(data);
        BrowserReportTimer& owner = *job->owner;
        owner.Queue().Post(std::move(job->report));
        std::erase_if(owner._jobs, [job](const std::unique_ptr<Job>& entry) { return entry.get() == job; });
    }

    std::vector<std::unique_ptr<Job>> _jobs;
};

}  // namespace

std::unique_ptr<ReportTimer> ReportTimer::Make(MainThreadQueue& queue) {
    return std::make_unique<BrowserReportTimer>(queue);
}

}  // namespace rw
