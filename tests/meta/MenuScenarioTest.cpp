// The menu on the real program. The first-launch scenario (tests/scenarios/MenuFirstLaunchRun.script):
// what the script cannot see — the order of the reports in the analytics outbox, and that the
// coins the menu flies in are exactly the payout of the run. And what the settings choose —
// the language, the muted sound — remembered from one start to the next.
#include "app/ScenarioProgram.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rw::test {
namespace {

namespace fs = std::filesystem;

TEST(MenuScenarioTest, TheRunIsReportedBetweenItsStartAndItsEndAndItsPayoutFliesIntoTheCounter) {
    const fs::path dir = FreshFolder("runewake_menu_first_launch");
    ASSERT_TRUE(RunScenarioProgram("MenuFirstLaunchRun", dir)) << "the scenario failed";

    const std::vector<nlohmann::json> states = JsonLines(dir / "out.txt");
    ASSERT_EQ(states.size(), 3u);
    const nlohmann::json& gameOver = states[0];
    const nlohmann::json& arrived = states[1];
    const nlohmann::json& flown = states[2];
    const int payout = static_cast<int>(Map1Payout(gameOver));
    ASSERT_GT(payout, 0);
    EXPECT_EQ(arrived["coins"]["stored"].get<int>(), payout);
    EXPECT_EQ(arrived["coins"]["pending"].get<int>(), payout);
    EXPECT_EQ(flown["coins"]["stored"].get<int>(), payout);
    EXPECT_EQ(flown["coins"]["pending"].get<int>(), 0);
    EXPECT_EQ(flown["menu"]["coinsShown"].get<int>(), payout);

    std::vector<std::string> names;
    for (const nlohmann::json& event : JsonLines(dir / "data" / "analytics.jsonl")) {
        names.push_back(event["event"].get<std::string>());
        if (names.back() == "Game_Start") {
            EXPECT_EQ(event["params"], (nlohmann::json{{"Mage", "0"}}));
        }
    }
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "Game_Start");
    EXPECT_EQ(names[1], "Game_End_1");
}

/// Runs the program headless on `dir`/data with `script` on standard input; its exit status.
int RunProgram(const fs::path& dir, const std::string& args, const std::string& script) {
    std::ofstream(dir / "in.script") << script;
    return RunHeadless(dir, args + " --script - <'" + (dir / "in.script").string() + "'");
}

TEST(MenuScenarioTest, TheLanguageChosenInTheSettingsSpeaksAtTheNextStartUnlessLangSaysOtherwise) {
    const fs::path dir = FreshFolder("runewake_menu_language");
    ASSERT_EQ(RunProgram(dir, "", "frames 1\ntap SettingsButton\nframes 20\ntap LanguageGerman\nquit\n"), 0);
    EXPECT_EQ(RunProgram(dir, "", "frames 1\nexpect menu.language == de\nquit\n"), 0);
    EXPECT_EQ(RunProgram(dir, "--lang en", "frames 1\nexpect menu.language == en\nquit\n"), 0);
    // --lang chose for one start only; the remembered choice stands.
    EXPECT_EQ(RunProgram(dir, "", "frames 1\nexpect menu.language == de\nquit\n"), 0);
}

TEST(MenuScenarioTest, SoundMutedInTheSettingsStaysMutedInARunStartedStraightOnAMap) {
    const fs::path dir = FreshFolder("runewake_menu_muted");
    const std::string settings = "frames 1\ntap SettingsButton\nframes 20\n";
    ASSERT_EQ(RunProgram(dir, "", settings + "tap VfxToggle\nquit\n"), 0);
    // No menu on the way: the stored switches alone decide, from the first frame on.
    EXPECT_EQ(RunProgram(dir, "--scene Map_1 --seed 1",
                         "expect audio.vfx == -80\nexpect audio.music == 0\n"
                         "wait 1\nexpect audio.vfx == -80\nquit\n"),
              0)
        << std::ifstream(dir / "out.txt").rdbuf();
    ASSERT_EQ(RunProgram(dir, "", settings + "tap VfxToggle\ntap MusicToggle\nquit\n"), 0);
    EXPECT_EQ(
        RunProgram(dir, "--scene Map_2 --seed 1", "expect audio.vfx == 0\nexpect audio.music == -80\nquit\n"),
        0)
        << std::ifstream(dir / "out.txt").rdbuf();
}

}  // namespace
}  // namespace rw::test
