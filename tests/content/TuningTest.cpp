#include "content/Tuning.hpp"

#include "content/ContentScene.hpp"

#include <gtest/gtest.h>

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
    EXPECT_FLOAT_EQ(root.Colour("tint").g, 128.0f / 255);
    EXPECT_FLOAT_EQ(root.Child("camera").Float("_speed"), 0.5f);
    EXPECT_EQ(root.Child("camera").Vector2("offset"), Vec2(1, -2));
    ASSERT_EQ(root.List("targets").size(), 2u);
    EXPECT_FLOAT_EQ(root.List("targets")[1].Float("x"), 2);
    EXPECT_EQ(root.Floats("thresholds"), (std::vector<float>{60, 120}));
}

TEST(Tuning, MessagesNameFileAndField) {
    const TuningNode root = TuningFile::Parse(R"({"camera": {"_speed": "fast"}, "lives": 1.5,
        "targets": [{"x": 1}, {"y": 2}]})",
                                              "map_1.json");
    struct Case {
        std::function<void()> read;
        const char* message;
    };
    const Case cases[] = {
        {[&] { root.Child("camera").Float("_speed"); }, "map_1.json: camera._speed: expected a number, found a string"},
        {[&] { root.Float("Speed"); }, "map_1.json: Speed: missing"},
        {[&] { root.Int("lives"); }, "map_1.json: lives: expected a whole number, found a number"},
        {[&] { root.List("targets")[1].Float("x"); }, "map_1.json: targets[1].x: missing"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.read), c.message);
    EXPECT_EQ(ErrorOf([] { TuningFile::Parse("{\n  \"a\": 1,\n  oops\n}", "mage.json"); }),
              "mage.json:3:3: not valid JSON");
    EXPECT_EQ(ErrorOf([] { TuningFile::Load("/nonexistent/mage.json"); }),
              "/nonexistent/mage.json: cannot be read");
}

}  // namespace
}  // namespace rw::content
