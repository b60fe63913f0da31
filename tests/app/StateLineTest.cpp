/*
 * Checks both uses of a state line: printing a StateValue tree as JSON, and finding a field by its
 * path to compare it with the text of a script's expectation. Sample builds a fresh tree for each
 * test that calls it. Its values and their order are repeated in the expected JSON and in the
 * tables, so a change there must be carried through.
 */
#include "app/Expectation.hpp"
#include "app/StateValue.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rw::app {
namespace {

TEST(StateLine, FloatsPrintInTheShortestFormThatReadsBack) {
    // Includes the largest finite float, a fraction with no exact binary form, and 2^24, where
    // floats stop telling neighbouring whole numbers apart.
    for (const float value : {0.1f, 20.5f, -2.0f, 1e-7f, 3.4028235e38f, 1.0f / 3.0f, 16777216.0f}) {
        const std::string text = FormatFloat(value);
        // Exact equality is meant: the text must give back the very same float.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    EXPECT_EQ(FormatFloat(80.0f), "80");
    EXPECT_EQ(FormatFloat(-2.5f), "-2.5");
    // JSON has no NaN, so null keeps the line parseable.
    EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "null");
}

StateValue Sample() {
    StateValue line;
    line.Set("scene", "Map_1");
    line.Set("frame", 1234);
    line.Set("timeScale", 1.0f);
    // A reference into `line`: what is set through it appears in the printed tree.
    StateValue& run = line.Group("run");
    run.Set("time", 20.5f);
    run.Set("kills", 17);
    line.Group("panels").Set("pause", false);
    line.Set("offer", StateValue::Array{"Haste", "Magnet"});
    StateValue ability;
    ability.Set("title", "Haste");
    ability.Set("level", 2);
    line.Set("abilities", StateValue::Array{ability});
    // The quote and the line break must come out escaped, or the output would be neither valid
    // JSON nor one line.
    line.Set("name", "say \"hi\"\n");
    return line;
}

TEST(StateLine, PrintsOneLineOfJsonInInsertionOrder) {
    EXPECT_EQ(Sample().ToJson(),
              R"({"scene":"Map_1","frame":1234,"timeScale":1,"run":{"time":20.5,"kills":17},)"
              R"("panels":{"pause":false},"offer":["Haste","Magnet"],"abilities":[{"title":"Haste","level":2}],)"
              R"("name":"say \"hi\"\n"})");
}

TEST(StateLine, LooksFieldsUpByPath) {
    const StateValue line = Sample();
    EXPECT_EQ(line.Lookup("run.kills")->AsInt(), 17);
    // A number in a path is an array index counted from 0.
    EXPECT_EQ(line.Lookup("offer.1")->AsString(), "Magnet");
    EXPECT_EQ(line.Lookup("offer.length")->AsInt(), 2);
    EXPECT_EQ(line.Lookup("abilities.0.level")->AsInt(), 2);
    // A missing key, an index past the end and a step below a string all give an empty result.
    EXPECT_FALSE(line.Lookup("run.missing"));
    EXPECT_FALSE(line.Lookup("offer.2"));
    EXPECT_FALSE(line.Lookup("scene.deeper"));
}

TEST(StateLine, ExpectationsCompareByTheFieldsType) {
    struct Case {
        const char* path;
        CompareOp op;
        const char* value;
        bool passes;
    };
    using Op = CompareOp;
    // Numbers compare by value, so 1234 is less than 1234.5. Strings match with or without quotes,
    // and arrays match despite the space after the comma. A missing field equals "absent" but not
    // 0.
    const Case cases[] = {
        {"frame", Op::Equal, "1234", true},
        {"frame", Op::Greater, "1233", true},
        {"frame", Op::LessEqual, "1233", false},
        {"frame", Op::Less, "1234.5", true},
        {"run.time", Op::Equal, "20.5", true},
        {"run.time", Op::GreaterEqual, "21", false},
        {"timeScale", Op::NotEqual, "0", true},
        {"scene", Op::Equal, "Map_1", true},
        {"scene", Op::Equal, "\"Map_1\"", true},
        {"scene", Op::NotEqual, "Menu", true},
        {"panels.pause", Op::Equal, "false", true},
        {"panels.pause", Op::Equal, "true", false},
        {"offer", Op::Equal, R"(["Haste", "Magnet"])", true},
        {"offer", Op::Equal, R"(["Magnet"])", false},
        {"run.missing", Op::Equal, "absent", true},
        {"run.kills", Op::NotEqual, "absent", true},
        {"run.missing", Op::Equal, "0", false},
    };
    const StateValue line = Sample();
    for (const Case& c : cases) {
        const Expectation e{c.path, c.op, c.value};
        EXPECT_EQ(e.Check(line).passed, c.passes) << c.path << " " << CompareOpText(c.op) << " " << c.value;
    }
}

TEST(StateLine, SinglePrecisionValuesMatchTheirScriptText) {
    StateValue line;
    line.Set("x", 0.1f);  // as a double 0.10000000149…, yet a script says 0.1
    // The extra parentheses are needed because the macro would otherwise split its argument at the
    // commas inside the braces.
    EXPECT_TRUE((Expectation{"x", CompareOp::Equal, "0.1"}.Check(line).passed));
}

TEST(StateLine, ComparisonsThatCannotBeMadeSayWhy) {
    const StateValue line = Sample();
    const auto number = Expectation{"frame", CompareOp::Equal, "many"}.Check(line);
    EXPECT_FALSE(number.passed);
    EXPECT_NE(number.problem.find("not"), std::string::npos);
    // Strings have no order here: this fails with a reason, although "Map_1" sorts before "Map_2".
    const auto ordered = Expectation{"scene", CompareOp::Less, "Map_2"}.Check(line);
    EXPECT_FALSE(ordered.passed);
    EXPECT_FALSE(ordered.problem.empty());
    const auto absent = Expectation{"run.missing", CompareOp::Greater, "1"}.Check(line);
    EXPECT_EQ(absent.actual, "absent");
}

}  // namespace
}  // namespace rw::app
