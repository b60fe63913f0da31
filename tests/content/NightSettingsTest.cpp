// How night shows on every map, read from its tuning: the game's own file reads whole, and a value
// that would leave the night invisible, never falling or never lifting stops the start naming the
// file and the field.
#include "content/ContentScene.hpp"
#include "content/MapScene.hpp"

#include <gtest/gtest.h>

namespace rw::content {
namespace {

using test::ErrorOf;

TEST(NightSettings, TheGamesNightReadsAndBadValuesNameFileAndField) {
    const NightSettings game = NightSettings::Read(TuningFile::Load(test::kData / "tuning" / "night.json"));
    EXPECT_GT(game.darkness, 0);
    EXPECT_LE(game.darkness, 1);
    EXPECT_GT(game.fadeSeconds, 0);
    EXPECT_GT(game.bannerSeconds, 0);

    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"("darkness": 1.5, "fadeSeconds": 2, "bannerSeconds": 2)",
         "tuning/night.json: darkness: must lie between 0 and 1"},
        {R"("darkness": -0.1, "fadeSeconds": 2, "bannerSeconds": 2)",
         "tuning/night.json: darkness: must lie between 0 and 1"},
        {R"("darkness": 0.4, "fadeSeconds": 0, "bannerSeconds": 2)",
         "tuning/night.json: fadeSeconds: must be above 0"},
        {R"("darkness": 0.4, "fadeSeconds": 2, "bannerSeconds": 0)",
         "tuning/night.json: bannerSeconds: must be above 0"},
        {R"("darkness": 0.4, "fadeSeconds": 2)", "tuning/night.json: bannerSeconds: missing"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"colour": "#0b0a34", )") + c.fields + "}";
        EXPECT_EQ(ErrorOf([&] { NightSettings::Read(TuningFile::Parse(text, "tuning/night.json")); }),
                  c.message)
            << c.fields;
    }
}

}  // namespace
}  // namespace rw::content
