// The desktop timer's worker thread: reports come to the main thread's queue in the order they
// fall due, also when a sooner one is scheduled while the worker sleeps towards a later one.
#include "platform/services/ReportTimer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

namespace rw {
namespace {

using namespace std::chrono_literals;

TEST(ReportTimer, SoonerReportsScheduledWhileTheWorkerWaitsArriveInTheOrderTheyFallDue) {
    MainThreadQueue queue;
    std::vector<int> arrived;
    {
        auto timer = ReportTimer::Make(queue);
        timer->After(1h, [&arrived] { arrived.push_back(0); });
        // Let the worker settle into its wait for the hour-long report, then schedule enough
        // sooner ones that the timer's own list has to grow under it.
        std::this_thread::sleep_for(20ms);
        for (int i = 1; i <= 8; ++i)
            timer->After(std::chrono::milliseconds(i), [&arrived, i] { arrived.push_back(i); });
        for (auto until = std::chrono::steady_clock::now() + 5s;
             arrived.size() < 8 && std::chrono::steady_clock::now() < until;) {
            queue.Drain();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(queue.Empty());  // the hour-long report is not due
    }
    // The hour-long report is dropped with the timer.
    queue.Drain();
    EXPECT_EQ(arrived, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// A headless game's loads go by the frames and never wait on the timer: its start and exit then
// make and join no thread. The first wait starts the worker.
TEST(ReportTimer, ATimerThatNeverWaitsStartsNoThread) {
    const auto threads = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                             std::filesystem::directory_iterator());
    };
    MainThreadQueue queue;
    const auto before = threads();
    {
        auto timer = ReportTimer::Make(queue);
        EXPECT_EQ(threads(), before);
        timer->After(1h, [] {});
        EXPECT_EQ(threads(), before + 1);
    }
}

}  // namespace
}  // namespace rw
