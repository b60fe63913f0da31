/*
 * Logs analytics events through a client that keeps them in memory and one that appends them to
 * analytics.jsonl, a JSON object per line. The file tests hand the client a temporary folder and a
 * fixed clock, so the time stamps are known, then read the file back as lines and compare or parse
 * them. They also cover a last line cut short by an earlier run and a path that cannot be opened
 * as a file.
 */
#include "TempDir.hpp"

#include "platform/services/FileAnalytics.hpp"
#include "platform/services/RecordingAnalytics.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace rw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// 2026-12-22T20:33:38Z
std::chrono::system_clock::time_point FixedTime() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1797971618));
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(file));
    // The newline that ends the last event adds no empty element, so the size equals the number of
    // events. A tail without a newline still counts as a line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Analytics, TheThreeLogFormsMakeNamedEventsWithOrderedParameters) {
    RecordingAnalytics analytics;
    analytics.Log("Mage_Purchase_3");
    analytics.Log("Game_End_1", "Game_Duration", "Time_0");
    analytics.Log("Stars", {{"Map", "Map_2"}, {"Stars", "Star_1"}});
    EXPECT_THAT(analytics.Events(),
                ElementsAre(AnalyticsEvent{"Mage_Purchase_3", {}},
                            AnalyticsEvent{"Game_End_1", {{"Game_Duration", "Time_0"}}},
                            AnalyticsEvent{"Stars", {{"Map", "Map_2"}, {"Stars", "Star_1"}}}));
}

TEST(FileAnalytics, WritesOneJsonLinePerEventInTheOutboxFormat) {
    TempDir dir;
    {
        FileAnalytics analytics(dir.Path(), FixedTime);
        analytics.Log("Stars", {{"Map", "Map_2"}, {"Stars", "Star_1"}});
        analytics.Log("Mage_Purchase_3");
        // Written as it is logged, not when the client goes away.
        EXPECT_EQ(Lines(dir / "analytics.jsonl").size(), 2u);
    }
    // The raw text is compared, so the key order and the lack of spaces are part of the format.
    // Reading again after the client is gone also shows that closing adds nothing.
    EXPECT_THAT(
        Lines(dir / "analytics.jsonl"),
        ElementsAre(
            R"({"event":"Stars","params":{"Map":"Map_2","Stars":"Star_1"},"time":"2026-12-22T20:33:38Z"})",
            R"({"event":"Mage_Purchase_3","params":{},"time":"2026-12-22T20:33:38Z"})"));
}

TEST(FileAnalytics, LinesAreValidJsonWithValuesExactlyAsLogged) {
    TempDir dir;
    // Zeta comes before Alpha so that sorted names would be noticed, and 0120 would lose its
    // leading zero if it were written as a number.
    const std::vector<AnalyticsEvent::Parameter> awkward = {{"Zeta", "quote \" and backslash \\"},
                                                            {"Alpha", "Münzen, Äther"},
                                                            {"Line", "two\nlines\ttab"},
                                                            {"Number", "0120"},
                                                            {"Empty", ""}};
    {
        FileAnalytics analytics(dir.Path(), FixedTime);
        analytics.Log("Game_Start", "Mage", "0");
        analytics.Log("Odd \"name\"", awkward);
        // The library's dump throws on invalid UTF-8 unless it is given another error handler.
        analytics.Log("Broken", "Text", "bad \xff byte");  // not UTF-8: must not throw or break the line
    }
    const auto lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    // The plain json type sorts its keys on parsing, which would hide the order in the file.
    std::vector<nlohmann::ordered_json> events;
    for (const auto& line : lines) {
        ASSERT_TRUE(nlohmann::json::accept(line)) << line;
        events.push_back(nlohmann::ordered_json::parse(line));
    }
    EXPECT_EQ(events[0]["params"]["Mage"], "0");
    EXPECT_EQ(events[1]["event"], "Odd \"name\"");
    const auto& params = events[1]["params"];
    // Has to stop the test on a mismatch, because the loop indexes awkward by position.
    ASSERT_EQ(params.size(), awkward.size());
    std::size_t i = 0;
    for (const auto& [name, value] : params.items()) {
        EXPECT_EQ(name, awkward[i].first) << "parameters keep the order they were logged in";
        EXPECT_TRUE(value.is_string());
        EXPECT_EQ(value.get<std::string>(), awkward[i].second);
        ++i;
    }
    // What takes the place of the bad byte is left open; the text before it must survive.
    EXPECT_THAT(events[2]["params"]["Text"].get<std::string>(), HasSubstr("bad "));
}

TEST(FileAnalytics, AppendsAcrossLaunchesAndMendsALineCutShort) {
    TempDir dir;
    { FileAnalytics(dir.Path(), FixedTime).Log("Game_Start", "Mage", "0"); }
    // A crash in the middle of a write left half a line behind.
    WriteFile(dir / "analytics.jsonl", ReadFile(dir / "analytics.jsonl") + R"({"event":"Game_En)");
    { FileAnalytics(dir.Path(), FixedTime).Log("Game_Start", "Mage", "1"); }
    const auto lines = Lines(dir / "analytics.jsonl");
    // The first event, the broken half on a line of its own, and the new event. Had the half line
    // not been ended first, the new event would be glued to it and lost as well.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], HasSubstr(R"("Mage":"0")"));
    EXPECT_THAT(lines[2], HasSubstr(R"("Mage":"1")"));
    EXPECT_TRUE(nlohmann::json::accept(lines[2]));
}

TEST(FileAnalytics, AnUnwritableOutboxIsReportedOnceAndPlayGoesOn) {
    TempDir dir;
    // Opening a directory for writing fails, which works as a test even for a user whom file
    // permissions do not stop.
    std::filesystem::create_directory(dir / "analytics.jsonl");  // the path is taken by a folder
    ::testing::internal::CaptureStderr();
    FileAnalytics analytics(dir.Path(), FixedTime);
    analytics.Log("Game_Start", "Mage", "0");
    analytics.Log("Game_Start", "Mage", "1");
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(warnings, HasSubstr((dir / "analytics.jsonl").string()));
    // One newline for two failed logs: the second failure stays silent.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1);
}

}  // namespace
}  // namespace rw::test
