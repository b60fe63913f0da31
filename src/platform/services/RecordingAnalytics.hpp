// RecordingAnalytics: an analytics client that keeps every event in memory, for tests that check
// what the game reports and in which order.
#pragma once

#include "platform/services/AnalyticsClient.hpp"

#include <vector>

namespace rw {

class RecordingAnalytics final : public AnalyticsClient {
public:
    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    void Clear() { _events.clear(); }

protected:
    void Send(AnalyticsEvent event) override { _events.push_back(std::move(event)); }

private:
    std::vector<AnalyticsEvent> _events;
};

}  // namespace rw
