/*
 * Checks the script language from single lines up to a whole stream. ParseScriptLine turns a text
 * into one of three alternatives: nothing to run, a command or an error. The tests look at which
 * one came back and at its fields. The others cover turning seconds into frames, splitting the
 * options of the first line, and numbering lines across a stream.
 */
#include "app/Script.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace rw::app {
namespace {

using Kind = ScriptCommand::Kind;

// Fails the test when `text` is no command, yet returns a default one, so the caller's other
// checks still run instead of reading through null.
ScriptCommand Command(std::string_view text) {
    ParsedLine parsed = ParseScriptLine(text, 1);
    const auto* command = std::get_if<ScriptCommand>(&parsed);
    EXPECT_NE(command, nullptr) << text;
    return command ? *command : ScriptCommand{};
}

TEST(Script, ReadsEveryCommandOfTheLanguage) {
    EXPECT_EQ(Command("wait 1.5").kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(Command("wait 1.5").seconds, 1.5);
    EXPECT_EQ(Command("frames 12").frames, 12);
    EXPECT_EQ(Command("tap PlayButton").name, "PlayButton");
    EXPECT_EQ(Command("key Escape").name, "Escape");
    EXPECT_EQ(Command("pointer-up").kind, Kind::PointerUp);
    EXPECT_EQ(Command("ad watch").kind, Kind::AdWatch);
    EXPECT_EQ(Command("ad close").kind, Kind::AdClose);
    EXPECT_EQ(Command("autopilot on").kind, Kind::AutopilotOn);
    EXPECT_EQ(Command("autopilot off").kind, Kind::AutopilotOff);
    EXPECT_EQ(Command("state").kind, Kind::State);
    // The file name is the rest of the line, spaces included, whereas tap rejects a second word.
    EXPECT_EQ(Command("screenshot shots/my picture.png").name, "shots/my picture.png");
    EXPECT_EQ(Command("set-pref Coins -5").value, -5);
    EXPECT_EQ(Command("pref Coins").name, "Coins");
    EXPECT_EQ(Command("unlock Haste").name, "Haste");
    EXPECT_EQ(Command("  quit  ").kind, Kind::Quit);

    // The value stays plain text, inner space included; it meets the field's type only in
    // Expectation::Check.
    const ScriptCommand expect = Command("expect menu.stars == [true, false]");
    EXPECT_EQ(expect.expectation.path, "menu.stars");
    EXPECT_EQ(expect.expectation.op, CompareOp::Equal);
    EXPECT_EQ(expect.expectation.value, "[true, false]");
}

TEST(Script, ClampsTheJoystickToLengthOne) {
    // (3, 4) has length 5, so both parts are divided by 5 and the direction is kept.
    const ScriptCommand held = Command("joystick 3 4");
    EXPECT_FLOAT_EQ(held.x, 0.6f);
    EXPECT_FLOAT_EQ(held.y, 0.8f);
    // Shorter than 1 already, so it is not stretched.
    const ScriptCommand small = Command("joystick 0.5 0");
    EXPECT_FLOAT_EQ(small.x, 0.5f);
}

TEST(Script, SkipsBlankLinesAndComments) {
    // "\r" is what getline leaves of a blank line with Windows line ends.
    for (const char* line : {"", "   ", "# a note", "  #args: --headless", "\r"}) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(ParseScriptLine(line, 1))) << line;
    }
}

TEST(Script, NamesWhatIsWrongWithABadLine) {
    struct Case {
        const char* line;
        // Only a part of the error text, searched for anywhere in it.
        const char* message;
    };
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait", "wait needs a number of seconds"},
        {"wait -1", "wait needs a number of seconds"},
        {"wait soon", "wait needs a number of seconds"},
        {"frames 1.5", "frames needs a whole number"},
        {"tap", "tap needs the name"},
        {"tap A B", "tap takes one"},
        {"joystick 1", "joystick needs two numbers"},
        {"key Hyper", "unknown key 'Hyper'"},
        {"ad skip", "ad needs 'watch' or 'close'"},
        {"autopilot maybe", "autopilot needs 'on' or 'off'"},
        {"state now", "state takes no arguments"},
        {"expect run.kills", "expect needs PATH OP VALUE"},
        {"expect run.kills ~= 3", "expect needs PATH OP VALUE"},
        {"set-pref Coins 3000000000", "32-bit integer"},
        {"screenshot", "screenshot needs a file name"},
    };
    for (const Case& c : cases) {
        ParsedLine parsed = ParseScriptLine(c.line, 7);
        const auto* error = std::get_if<ScriptError>(&parsed);
        // Must be an ASSERT, as the next lines read through the pointer.
        ASSERT_NE(error, nullptr) << c.line;
        EXPECT_EQ(error->line, 7);
        EXPECT_NE(error->message.find(c.message), std::string::npos) << c.line << " -> " << error->message;
    }
}

TEST(Script, WaitRoundsUpToWholeFrames) {
    EXPECT_EQ(FramesForSeconds(0), 0);
    EXPECT_EQ(FramesForSeconds(0.1), 6);  // 0.1 × 60 is a hair above 6 in binary
    EXPECT_EQ(FramesForSeconds(0.5), 30);
    // 0.51 s is 30.6 frames at 60 a second, hence 31; the half frame below likewise costs a whole
    // one.
    EXPECT_EQ(FramesForSeconds(0.51), 31);
    EXPECT_EQ(FramesForSeconds(1.0 / 120), 1);
}

TEST(Script, FirstLineArgsAreSplit) {
    // The double space must not produce an empty argument.
    EXPECT_EQ(ScriptArgs("#args: --scene Map_1  --seed 3"),
              (std::vector<std::string>{"--scene", "Map_1", "--seed", "3"}));
    EXPECT_TRUE(ScriptArgs("# just a comment").empty());
}

TEST(Script, StreamIsReadLazilyAndCountsEveryLine) {
    std::istringstream input("# header\n\nframes 2\nbogus\nstate\n");
    auto source = ScriptSource::FromStream(input);
    auto first = source->Next();
    ASSERT_TRUE(first && std::holds_alternative<ScriptCommand>(*first));
    EXPECT_EQ(std::get<ScriptCommand>(*first).line, 3);
    auto second = source->Next();
    ASSERT_TRUE(second && std::holds_alternative<ScriptError>(*second));
    EXPECT_EQ(std::get<ScriptError>(*second).line, 4);
}

}  // namespace
}  // namespace rw::app
