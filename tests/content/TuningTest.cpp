/*
 * Feeds short JSON texts to TuningFile, reads fields back through TuningNode and compares values
 * or whole error messages. ErrorOf runs a callable and gives the text of what it threw, or "no
 * error", so one equality check covers both outcomes. Syntax and nesting faults surface while
 * parsing, whereas a wrong type, a missing field or a value out of range surfaces when a typed
 * accessor reads that field. Asset names are checked only while an AssetCheckScope for their kind
 * is alive.
 */
#include "content/Tuning.hpp"

#include "content/ContentScene.hpp"
#include "platform/services/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace rw::content {
namespace {

using test::ErrorOf;

TEST(Tuning, ReadsTypedFieldsAndNestedLists) {
    const TuningNode root = TuningFile::Parse(R"({
        // comments are allowed: designers leave notes
        "Speed": 4, "_extraLives": 1, "name": "Apprentice", "tint": "#ff8000",
        "camera": {"_speed": 0.5, "offset": [1, -2]},
        "targets": [{"x": 1}, {"x": 2}], "thresholds": [60, 120]
    })",
                                              "map_1.json");
    EXPECT_FLOAT_EQ(root.Float("Speed"), 4);
    EXPECT_EQ(root.Int("_extraLives"), 1);
    EXPECT_EQ(root.String("name"), "Apprentice");
    // The middle byte 80 is hexadecimal for 128, and a channel is its byte divided by 255.
    EXPECT_FLOAT_EQ(root.Colour("tint").g, 128.0f / 255);
    EXPECT_FLOAT_EQ(root.Child("camera").Float("_speed"), 0.5f);
    EXPECT_EQ(root.Child("camera").Vector2("offset"), Vec2(1, -2));
    ASSERT_EQ(root.List("targets").size(), 2u);
    EXPECT_FLOAT_EQ(root.List("targets")[1].Float("x"), 2);
    EXPECT_EQ(root.Floats("thresholds"), (std::vector<float>{60, 120}));
}

TEST(Tuning, MessagesNameFileAndField) {
    // This text parses without complaint; each fault waits for its read. The path in a message
    // grows step by step, so List, an index and then the field give targets[1].x.
    const TuningNode root = TuningFile::Parse(R"({"camera": {"_speed": "fast"}, "lives": 1.5,
        "targets": [{"x": 1}, {"y": 2}]})",
                                              "map_1.json");
    struct Case {
        std::function<void()> read;
        const char* message;
    };
    const Case cases[] = {
        {[&] { root.Child("camera").Float("_speed"); },
         "map_1.json: camera._speed: expected a number, found a string"},
        {[&] { root.Float("Speed"); }, "map_1.json: Speed: missing"},
        {[&] { root.Int("lives"); }, "map_1.json: lives: expected a whole number, found a number"},
        {[&] { root.List("targets")[1].Float("x"); }, "map_1.json: targets[1].x: missing"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.read), c.message);
    // The stray word stands on the third line after two spaces, hence 3:3 behind the file name.
    EXPECT_EQ(ErrorOf([] { TuningFile::Parse("{\n  \"a\": 1,\n  oops\n}", "mage.json"); }),
              "mage.json:3:3: not valid JSON");
    EXPECT_EQ(ErrorOf([] { TuningFile::Load("/nonexistent/mage.json"); }), "nonexistent/mage.json: missing");
}

// One refused input. Rows whose text already fails to parse have an empty read, because it is
// never reached.
struct BadTuning {
    const char* name;
    const char* text;
    std::function<void(const TuningNode&)> read;
    const char* message;  // the whole message, file and field first
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in BadTuning's namespace; it
// makes a failure show the row's name.
void PrintTo(const BadTuning& c, std::ostream* out) {
    *out << c.name;
}

class BadTuningValues : public ::testing::TestWithParam<BadTuning> {};

TEST_P(BadTuningValues, StopTheStartNamingFileFieldAndTheRange) {
    const BadTuning bad = GetParam();
    // Lives to the end of the body, so it is in force during the read below; ground is the one
    // sprite name it accepts.
    const AssetCheckScope sprites(AssetKind::Sprite, [](std::string_view name) { return name == "ground"; });
    // Parsing happens inside the callable so that syntax and depth errors are caught the same way
    // as read errors.
    EXPECT_EQ(ErrorOf([&] { bad.read(TuningFile::Parse(bad.text, "tuning/map_1.json")); }), bad.message);
}

// The field's name picks the range: Float allows lifetime 0 to 600 but Speed -1e6 to 1e6.
// 99999999999 fits 64 bits and gets a range message, while twenty nines do not and fail as no
// whole number. 1e400 exceeds even a double, so parsing stops at column 12, where the number
// starts. In the nested row the object is level 1 and six characters precede the brackets, so the
// 64th bracket opens level 65 at column 70. Row names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTuningValues,
    ::testing::Values(
        BadTuning{"LifetimeOfThirtyYears", R"({"flame": {"lifetime": 1e9}})",
                  [](const TuningNode& n) { n.Child("flame").Float("lifetime"); },
                  "tuning/map_1.json: flame.lifetime: 1000000000.0 is outside 0 to 600 (seconds)"},
        BadTuning{"CoinFlightOfThirtyYears", R"({"coins": {"flight": 1e9}})",
                  [](const TuningNode& n) { n.Child("coins").Float("flight"); },
                  "tuning/map_1.json: coins.flight: 1000000000.0 is outside 0 to 600 (seconds)"},
        BadTuning{"NegativeDelay", R"({"_unlockingDelay": -1})",
                  [](const TuningNode& n) { n.Float("_unlockingDelay"); },
                  "tuning/map_1.json: _unlockingDelay: -1 is outside 0 to 600 (seconds)"},
        BadTuning{"CountInTheMillions", R"({"_quantity": 5000000})",
                  [](const TuningNode& n) { n.Int("_quantity"); },
                  "tuning/map_1.json: _quantity: 5000000 is outside 0 to 10000 (a count)"},
        BadTuning{"WholeNumberBeyond32Bits", R"({"_extraLives": 99999999999})",
                  [](const TuningNode& n) { n.Int("_extraLives"); },
                  "tuning/map_1.json: _extraLives: 99999999999 is outside 0 to 100 (lives)"},
        BadTuning{"WholeNumberBeyond64Bits", R"({"Value": 99999999999999999999})",
                  [](const TuningNode& n) { n.Int("Value"); },
                  "tuning/map_1.json: Value: expected a whole number, found a number"},
        BadTuning{"FloatBeyondSinglePrecision", R"({"Speed": 1e39})",
                  [](const TuningNode& n) { n.Float("Speed"); },
                  "tuning/map_1.json: Speed: 1e+39 is outside -1e+06 to 1e+06 (a tuning number)"},
        BadTuning{"VectorBeyondSinglePrecision", R"({"offset": [1, -1e39]})",
                  [](const TuningNode& n) { n.Vector2("offset"); },
                  "tuning/map_1.json: offset[1]: -1e+39 is outside -1e+06 to 1e+06 (a tuning number)"},
        BadTuning{"ListEntryOutOfRange", R"({"Stars": [60, 120, 1e9]})",
                  [](const TuningNode& n) { n.Floats("Stars"); },
                  "tuning/map_1.json: Stars[2]: 1000000000.0 is outside 0 to 86400 (whole seconds)"},
        BadTuning{"NumberBeyondADouble", "{\n  \"Speed\": 1e400}", [](const TuningNode&) {},
                  "tuning/map_1.json:2:12: number overflow parsing '1e400'"},
        BadTuning{"NestedTooDeep",
                  "{\"a\": "
                  "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]"
                  "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
                  [](const TuningNode&) {}, "tuning/map_1.json:1:70: nests deeper than 64 levels"},
        BadTuning{"UnknownSprite", R"({"ground": ""})", [](const TuningNode& n) { n.Sprite("ground"); },
                  "tuning/map_1.json: ground: no sprite named '' (sprites/ has no such NAME.sprite)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tuning, EachKindOfAssetIsCheckedByItsOwnScopeAndAnInnerScopeGivesTheOuterBack) {
    // Both fields hold the same name, so only the kind asked for and the scope in force can change
    // the outcome.
    const TuningNode root = TuningFile::Parse(R"({"music": "Tune", "ground": "Tune"})", "tuning/menu.json");
    const std::string noSound =
        "tuning/menu.json: music: no sound named 'Tune' (sounds/ has no such NAME.sound)";
    EXPECT_EQ(ErrorOf([&] { root.Sound("music"); }), "no error") << "no scope, no check";
    {
        const AssetCheckScope sounds(AssetKind::Sound, [](std::string_view name) { return name == "Music"; });
        EXPECT_EQ(ErrorOf([&] { root.Sound("music"); }), noSound);
        EXPECT_EQ(ErrorOf([&] { root.Sprite("ground"); }), "no error") << "sprites are not sounds";
        {
            // Takes over from the outer sound check until its block ends: Tune passes here
            // although the outer scope refuses it.
            const AssetCheckScope inner(AssetKind::Sound,
                                        [](std::string_view name) { return name == "Tune"; });
            EXPECT_EQ(ErrorOf([&] { root.Sound("music"); }), "no error");
        }
        EXPECT_EQ(ErrorOf([&] { root.Sound("music"); }), noSound);
    }
    EXPECT_EQ(ErrorOf([&] { root.Sound("music"); }), "no error");
}

TEST(Tuning, AFileThatIsNoFileIsNamedAsTheDataFolderKnowsIt) {
    const test::TempDir dir;
    // A folder under a file's name makes the path exist without being a file; the expected message
    // leaves out the temporary prefix.
    std::filesystem::create_directories(dir / "tuning" / "menu.json");
    EXPECT_EQ(ErrorOf([&] { TuningFile::Load(dir / "tuning" / "menu.json"); }),
              "tuning/menu.json: is a folder, not a file");
}

}  // namespace
}  // namespace rw::content
