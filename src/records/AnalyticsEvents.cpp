/*
 * Turns game moments into analytics events, each a name with text parameters, and passes them to
 * the analytics client. The builders only return values; nothing is logged until Send gets the
 * event.
 */
#include "records/AnalyticsEvents.hpp"

#include "platform/core/World.hpp"
#include "platform/services/AnalyticsClient.hpp"

#include <string>

namespace rw {

AnalyticsEvent AnalyticsEvents::GameStart(int mage) {
    return {"Game_Start", {{"Mage", std::to_string(mage)}}};
}

// 119 seconds on map 2 give "Game_End_2" with "Time_1"; anything under a minute gives "Time_0".
AnalyticsEvent AnalyticsEvents::GameEnd(int mapNumber, int wholeSeconds) {
    // Integer division: a run's duration is reported in whole minutes.
    return {"Game_End_" + std::to_string(mapNumber),
            {{"Game_Duration", "Time_" + std::to_string(wholeSeconds / 60)}}};
}

AnalyticsEvent AnalyticsEvents::Stars(int mapNumber, int star) {
    return {"Stars",
            {{"Map", "Map_" + std::to_string(mapNumber)}, {"Stars", "Star_" + std::to_string(star)}}};
}

// Unlike the duration in GameEnd, `bestTime` is written as given, without conversion to minutes.
AnalyticsEvent AnalyticsEvents::MapPassed(int mapNumber, int bestTime) {
    return {"Map_Passed_" + std::to_string(mapNumber),
            {{"Best_Time", "Best_Time_" + std::to_string(bestTime)}}};
}

AnalyticsEvent AnalyticsEvents::MagePurchase(int mage) {
    return {"Mage_Purchase_" + std::to_string(mage), {}};
}

void AnalyticsEvents::Send(const World& world, AnalyticsEvent event) {
    AnalyticsClient* client = world.Service<AnalyticsClient>();
    // Without a client the event is dropped, not kept for later.
    if (!client) return;
    switch (event.parameters.size()) {
        case 0:
            client->Log(std::move(event.name));
            break;
        case 1: {
            // References into the by-value event, so the moves below empty Send's own copy.
            auto& [parameter, value] = event.parameters.front();
            client->Log(std::move(event.name), std::move(parameter), std::move(value));
            break;
        }
        default:
            client->Log(std::move(event.name), std::move(event.parameters));
            break;
    }
}

}  // namespace rw
