// FileAnalytics: the analytics outbox, `analytics.jsonl` in the data dir. Each event is appended
// as one JSON line the moment it is logged:
//   {"event":"Stars","params":{"Map":"Map_2","Stars":"Star_1"},"time":"2026-12-22T20:33:38Z"}
// with "params":{} for an event without parameters, parameters in the order logged, the time in
// UTC to the second. A file that cannot be opened or written is reported once; play goes on.
#pragma once

#include "platform/services/AnalyticsClient.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace rw {

class FileAnalytics final : public AnalyticsClient {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr std::string_view kFileName = "analytics.jsonl";

    /// Appends to `dataDir`/analytics.jsonl (created if missing); `clock` stamps the events.
    explicit FileAnalytics(const std::filesystem::path& dataDir,
                           Clock clock = std::chrono::system_clock::now);
    ~FileAnalytics() override;

    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    /// The line written for `event` at `time`, without the line break.
    static std::string FormatLine(const AnalyticsEvent& event, std::chrono::system_clock::time_point time);

protected:
    void Send(AnalyticsEvent event) override;

private:
    void ReportFailure(std::string_view what);

    std::filesystem::path _path;
    Clock _clock;
    int _fd = -1;
    bool _failureReported = false;
};

}  // namespace rw
