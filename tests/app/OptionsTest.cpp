/*
 * Checks how command-line words and environment variables turn into an Options value or an exit
 * status. Parse hands the words to ParseOptions with a fake variable lookup, so the machine's own
 * environment has no say; Accepted builds on it for input that must succeed. The fake environment
 * travels through a global map, which Parse has to fill before it parses. Refusals come back as
 * the status 2 with a message on standard error, which the tests capture around the call.
 */
#include "app/Options.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <vector>

namespace rw::app {
namespace {

std::map<std::string, std::string> gEnvironment;

// An unset variable gives nullopt, which stays distinct from one set to an empty string.
std::optional<std::string> FakeEnvironment(const char* name) {
    const auto it = gEnvironment.find(name);
    if (it == gEnvironment.end()) return std::nullopt;
    return it->second;
}

ParsedOptions Parse(std::vector<const char*> args, std::map<std::string, std::string> environment = {}) {
    gEnvironment = std::move(environment);
    // Parsing expects the program's name in front, as in main. args is a copy, so the caller's row
    // stays as written.
    args.insert(args.begin(), "runewake");
    return ParseOptions(static_cast<int>(args.size()), args.data(), &FakeEnvironment);
}

// The default environment has HOME because without it the data folder must be named. A refusal is
// recorded as a failure and yields default Options, so the test goes on instead of throwing from
// std::get.
Options Accepted(std::vector<const char*> args,
                 std::map<std::string, std::string> environment = {{"HOME", "/home/mage"}}) {
    ParsedOptions parsed = Parse(std::move(args), std::move(environment));
    EXPECT_TRUE(std::holds_alternative<Options>(parsed));
    return std::holds_alternative<Options>(parsed) ? std::get<Options>(parsed) : Options{};
}

TEST(Options, DefaultsFollowTheEnvironment) {
    const Options plain = Accepted({}, {{"HOME", "/home/mage"}, {"LANG", "de_AT.UTF-8"}});
    EXPECT_EQ(plain.dataDir, "/home/mage/.local/share/runewake");
    EXPECT_EQ(plain.lang, "de");
    EXPECT_EQ(plain.scene, "Menu");
    EXPECT_EQ(plain.ads, AdsMode::Delayed);
    EXPECT_EQ(plain.windowWidth, 540);
    EXPECT_EQ(plain.windowHeight, 960);

    // XDG_DATA_HOME wins over HOME. A system language without a translation, fr_FR here, falls
    // back to "en", whereas an explicit --lang fr is refused below.
    const Options xdg =
        Accepted({"--headless"}, {{"HOME", "/home/mage"}, {"XDG_DATA_HOME", "/xdg"}, {"LANG", "fr_FR"}});
    EXPECT_EQ(xdg.dataDir, "/xdg/runewake");
    EXPECT_EQ(xdg.lang, "en");
    EXPECT_EQ(xdg.ads, AdsMode::Instant);  // headless runs need no waiting for loads
}

TEST(Options, ReadsEveryValue) {
    const Options o =
        Accepted({"--data-dir",   "/tmp/rw",     "--seed",     "42",      "--lang", "de",          "--scene",
                  "Map_2",        "--autopilot", "--pref",     "Coins=5", "--pref", "MaxLevel=-3", "--unlock",
                  "Haste,Magnet", "--seconds",   "2.5",        "--ads",   "never",  "--window",    "720x1280",
                  "--fullscreen", "--verbose",   "--progress", "10"});
    EXPECT_EQ(o.dataDir, "/tmp/rw");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.lang, "de");
    EXPECT_EQ(o.scene, "Map_2");
    EXPECT_TRUE(o.autopilot);
    // A repeated --pref adds to the list in the order given.
    EXPECT_EQ(o.prefs, (std::vector<std::pair<std::string, std::int32_t>>{{"Coins", 5}, {"MaxLevel", -3}}));
    EXPECT_EQ(o.unlock, (std::vector<std::string>{"Haste", "Magnet"}));
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.ads, AdsMode::Never);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.progressEvery, 10.0);
}

TEST(Options, RefusesBadInputWithStatusTwo) {
    // 307 characters, beyond the usual 255 for a file name. The string must outlive the table
    // below, which keeps only its pointer.
    const std::string longName = std::string(300, 's') + ".script";
    const std::filesystem::path loop =
        std::filesystem::temp_directory_path() / ("runewake-loop-" + std::to_string(getpid()));
    // create_symlink throws if the name exists, so a leftover goes first. The link then points to
    // itself and can never be opened.
    std::filesystem::remove(loop);
    std::filesystem::create_symlink(loop, loop);
    // Some rows are well-formed but out of range: 18446744073709551616 is 2^64, one more than 64
    // bits hold, and 99999999999 exceeds a 32-bit preference.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--seed", "soon"},
        {"--lang", "fr"},
        {"--ads", "sometimes"},
        {"--window", "big"},
        {"--window", "10x10"},
        {"--pref", "Coins"},
        {"--pref", "Coins=lots"},
        {"--pref", "Coins=99999999999"},
        {"--seconds", "-1"},
        {"--script", "/no/such/script"},
        {"--unlock", ","},
        {"--data-dir"},
        {"--data-dir", ""},
        {"--seconds", "nan"},
        {"--seconds", "inf"},
        {"--seconds", "-3"},
        {"--seconds", ""},
        {"--seconds", "1e300"},
        {"--progress", "nan"},
        {"--progress", "0"},
        {"--progress", "-1"},
        {"--seed", "18446744073709551616"},
        {"--seed", "-1"},
        {"--seed", ""},
        {"--seed", "+4"},
        {"--script", longName.c_str()},
        {"--script", loop.c_str()},
        {"--script", "/"},
    };
    for (const auto& args : bad) {
        testing::internal::CaptureStderr();
        // HOME is set, so a missing data folder cannot be what causes the refusal.
        const ParsedOptions parsed = Parse(args, {{"HOME", "/home/mage"}});
        const std::string message = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << args[0];
        EXPECT_EQ(std::get<int>(parsed), 2) << args[0];
        // One line, naming the option.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        const std::string option = args[0];
        // Either the option or its value is enough to show which argument was wrong.
        const bool named = message.find(option) != std::string::npos ||
                           (args.size() > 1 && message.find(args[1]) != std::string::npos);
        EXPECT_TRUE(named) << message;
        // Quoting the 307-character script name in full would already break this limit.
        EXPECT_LT(message.size(), 300u) << "a readable line, not the value at full length: " << message;
    }
    std::filesystem::remove(loop);
}

TEST(Options, WithoutHomeTheDataDirMustBeNamed) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(std::get<int>(Parse({}, {})), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--data-dir"), std::string::npos);
    // The same empty environment is accepted once the folder is named, and a relative path is kept
    // as given.
    EXPECT_EQ(Accepted({"--data-dir", "here"}, {}).dataDir, "here");
}

}  // namespace
}  // namespace rw::app
