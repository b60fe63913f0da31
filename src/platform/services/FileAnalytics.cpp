/*
 * Appends events as JSON lines through one descriptor, opened in the constructor and closed in the
 * destructor. Send stamps the event, FormatLine builds the text and WriteAll pushes it out. A
 * failed open leaves the descriptor negative, which makes Send return at once; after a failed
 * write it stays open, so later events are still tried.
 */
#include "platform/services/FileAnalytics.hpp"

#include "platform/core/Log.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace rw {
namespace {

std::string UtcTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // A four-digit year gives 20 characters and the terminator, so 32 is enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Writes all of `bytes`; one write() in the normal case, so a line lands whole with O_APPEND.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // Interrupted before anything was written: try the same bytes again.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may be partial: with 60 of 100 bytes taken, the loop goes on with the last 40.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A line cut short by a crash must not swallow the next event.
bool EndsWithLineBreak(int fd) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // An empty file, or a failed seek (-1), asks for no line break.
    if (size <= 0) return true;
    char last = '\n';
    return ::pread(fd, &last, 1, size - 1) != 1 || last == '\n';
}

}  // namespace

FileAnalytics::FileAnalytics(const std::filesystem::path& dataDir, Clock clock)
    : _path(dataDir / kFileName), _clock(std::move(clock)) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // Opened for reading too, because EndsWithLineBreak reads the last byte back.
    _fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_fd < 0) {
        ReportFailure(std::strerror(errno));
        return;
    }
    if (!EndsWithLineBreak(_fd)) WriteAll(_fd, "\n");
}

FileAnalytics::~FileAnalytics() {
    if (_fd >= 0) ::close(_fd);
}

std::string FileAnalytics::FormatLine(const AnalyticsEvent& event,
                                      std::chrono::system_clock::time_point time) {
    nlohmann::ordered_json line;
    line["event"] = event.name;
    auto& params = line["params"] = nlohmann::ordered_json::object();
    // A repeated name keeps its first position but takes the last value.
    for (const auto& [name, value] : event.parameters) params[name] = value;
    // ordered_json stores its members in a vector, so adding one here may move them: params must
    // not be used from this point on.
    line["time"] = UtcTime(time);
    // Text that is not UTF-8 is written with replacement characters rather than thrown on.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void FileAnalytics::Send(AnalyticsEvent event) {
    if (_fd < 0) return;
    const std::string line = FormatLine(event, _clock()) + '\n';
    if (!WriteAll(_fd, line)) ReportFailure(std::strerror(errno));
}

void FileAnalytics::ReportFailure(std::string_view what) {
    if (_failureReported) return;
    _failureReported = true;
    log::Warnf("analytics: cannot write {} ({}); events are dropped", _path.string(), what);
}

}  // namespace rw
