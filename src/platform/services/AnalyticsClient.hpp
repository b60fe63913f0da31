// AnalyticsClient: where the game sends its usage events (run start and end, stars, passed maps,
// purchases). Events are handed over and forgotten: the game never waits for their delivery, and
// a client that cannot deliver drops them without disturbing play. Main thread only.
#pragma once

#include "platform/services/AnalyticsEvent.hpp"

#include <string>
#include <vector>

namespace rw {

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    /// An event without parameters.
    void Log(std::string name) { Send(AnalyticsEvent{std::move(name), {}}); }

    /// An event with one text parameter.
    void Log(std::string name, std::string parameter, std::string value) {
        Send(AnalyticsEvent{std::move(name), {{std::move(parameter), std::move(value)}}});
    }

    /// An event with several text parameters, kept in the given order.
    void Log(std::string name, std::vector<AnalyticsEvent::Parameter> parameters) {
        Send(AnalyticsEvent{std::move(name), std::move(parameters)});
    }

protected:
    virtual void Send(AnalyticsEvent event) = 0;
};

}  // namespace rw
