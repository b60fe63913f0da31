// The built-in player through the end of a run (tests/scenarios/AutopilotLeavesTheEndOfRun.script)
// on the real program: what the script cannot see — that the doubled coins were in the store
// before it left the game-over screen and nothing was lost on the way to the next run, and
// that the run was reported once, and the menu had done its awards, before the next one began.
#include "app/ScenarioProgram.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace rw::test {
namespace {

namespace fs = std::filesystem;

TEST(AutopilotScenarioTest, LeavesTheGameOverScreenOnlyWithBothPayoutsStoredAndStartsTheNextRun) {
    const fs::path dir = FreshFolder("runewake_autopilot_end_of_run");
    ASSERT_TRUE(RunScenarioProgram("AutopilotLeavesTheEndOfRun", dir)) << "the scenario failed";

    const std::vector<nlohmann::json> states = JsonLines(dir / "out.txt");
    ASSERT_EQ(states.size(), 3u);
    const nlohmann::json& paid = states[0];
    const nlohmann::json& doubled = states[1];
    const nlohmann::json& nextRun = states[2];
    const float base = Map1Payout(paid);
    const int once = static_cast<int>(base);
    const int twice = static_cast<int>(2 * base);
    ASSERT_GT(once, 0);
    EXPECT_EQ(paid["coins"]["stored"].get<int>(), once);
    EXPECT_EQ(doubled["coins"]["stored"].get<int>(), once + twice);
    EXPECT_EQ(nextRun["coins"]["stored"].get<int>(), once + twice);
    EXPECT_EQ(nextRun["coins"]["pending"].get<int>(), 0);

    std::vector<std::string> names;
    for (const nlohmann::json& event : JsonLines(dir / "data" / "analytics.jsonl"))
        names.push_back(event["event"].get<std::string>());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Game_End_1");
    EXPECT_EQ(std::count(names.begin(), names.end(), "Game_End_1"), 1);
    // The next run starts only once the menu has awarded the stars and passed the map.
    EXPECT_EQ(names.back(), "Game_Start");
    EXPECT_LT(std::find(names.begin(), names.end(), "Map_Passed_1"), names.end() - 1);
}

}  // namespace
}  // namespace rw::test
