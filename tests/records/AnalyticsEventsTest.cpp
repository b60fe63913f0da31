/*
 * Checks the analytics events at two points: how each builder in AnalyticsEvents spells its name
 * and parameters, and what Send passes on. The first test compares built events with literal ones.
 * The second provides a recording client to a World, sends events through it and compares the
 * recorded list with the sent one, so order and count matter as well as content.
 */
#include "records/AnalyticsEvents.hpp"

#include "platform/core/World.hpp"
#include "platform/services/RecordingAnalytics.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace rw::test {
namespace {

struct Entry {
    AnalyticsEvent built;
    AnalyticsEvent expected;
};

TEST(AnalyticsEventsTest, CatalogueSpellsEveryEventAndParameter) {
    // Durations are reported as whole minutes, rounded down: 59 seconds gives Time_0, 60 gives
    // Time_1 and 125 gives Time_2.
    const Entry catalogue[] = {
        {AnalyticsEvents::GameStart(2), {"Game_Start", {{"Mage", "2"}}}},
        {AnalyticsEvents::GameEnd(1, 59), {"Game_End_1", {{"Game_Duration", "Time_0"}}}},
        {AnalyticsEvents::GameEnd(3, 60), {"Game_End_3", {{"Game_Duration", "Time_1"}}}},
        {AnalyticsEvents::GameEnd(1, 125), {"Game_End_1", {{"Game_Duration", "Time_2"}}}},
        {AnalyticsEvents::GameEnd(12, 185), {"Game_End_12", {{"Game_Duration", "Time_3"}}}},
        {AnalyticsEvents::Stars(2, 3), {"Stars", {{"Map", "Map_2"}, {"Stars", "Star_3"}}}},
        {AnalyticsEvents::MapPassed(4, 1234), {"Map_Passed_4", {{"Best_Time", "Best_Time_1234"}}}},
        {AnalyticsEvents::MagePurchase(3), {"Mage_Purchase_3", {}}},
    };
    for (const Entry& entry : catalogue) EXPECT_EQ(entry.built, entry.expected);
}

TEST(AnalyticsEventsTest, SendHandsEachFormToTheClientUnchanged) {
    World world;
    auto& analytics = world.Provide<AnalyticsClient>(std::make_shared<RecordingAnalytics>());
    const std::vector<AnalyticsEvent> events{AnalyticsEvents::MagePurchase(1),
                                             AnalyticsEvents::GameEnd(2, 70), AnalyticsEvents::Stars(2, 1)};
    for (const AnalyticsEvent& event : events) AnalyticsEvents::Send(world, event);
    // The cast is unchecked and holds only because the client provided above is a
    // RecordingAnalytics.
    EXPECT_EQ(static_cast<RecordingAnalytics&>(analytics).Events(), events);
}

}  // namespace
}  // namespace rw::test
