// The end-of-run scenario (tests/scenarios/EndOfRunReviveAndDoubleCoins.script) run on the real
// program: what the script cannot see — the run's report in the analytics outbox and the exact
// sums the two payouts put in the store.
#include "app/ScenarioProgram.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace rw::test {
namespace {

namespace fs = std::filesystem;

TEST(EndOfRunScenarioTest, OneReportAndTheFirstPayoutPlusTheDoubledOneInTheStore) {
    const fs::path dir = FreshFolder("runewake_end_of_run");
    ASSERT_TRUE(RunScenarioProgram("EndOfRunReviveAndDoubleCoins", dir)) << "the scenario failed";

    const std::vector<nlohmann::json> states = JsonLines(dir / "out.txt");
    ASSERT_EQ(states.size(), 1u);
    const nlohmann::json& state = states.front();
    const float time = state["run"]["time"].get<float>();
    const float base = Map1Payout(state);
    const int first = static_cast<int>(base);
    const int doubled = static_cast<int>(2 * base);
    EXPECT_GT(first, 0);
    EXPECT_EQ(state["coins"]["stored"].get<int>(), first + doubled);
    EXPECT_EQ(state["coins"]["pending"].get<int>(), first + doubled);

    const std::vector<nlohmann::json> events = JsonLines(dir / "data" / "analytics.jsonl");
    int ends = 0;
    for (const nlohmann::json& event : events) {
        if (event["event"].get<std::string>().starts_with("Game_End_")) {
            ++ends;
            EXPECT_EQ(event["event"], "Game_End_1");
            EXPECT_EQ(
                event["params"],
                (nlohmann::json{{"Game_Duration", "Time_" + std::to_string(static_cast<int>(time) / 60)}}));
        }
    }
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace rw::test
