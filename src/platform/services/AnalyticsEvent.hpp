// AnalyticsEvent: one usage report, a name with text parameters in the order the game gave them.
// Built by AnalyticsClient's log forms; kept by RecordingAnalytics for tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rw {

struct AnalyticsEvent {
    using Parameter = std::pair<std::string, std::string>;

    std::string name;
    std::vector<Parameter> parameters;

    bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace rw
