// The menu's tuning: the game's file reads, and a number no menu could run with stops the start
// with a message that names the file and the field and says what the value must be.
#include "content/MenuSettings.hpp"

#include "content/ContentScene.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace rw::content {
namespace {

using test::ErrorOf;

TEST(MenuSettings, TheGamesMenuReadsAndBadValuesNameFileFieldAndRange) {
    std::ifstream in(test::kData / "tuning" / "menu.json");
    const std::string tuning((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ErrorOf([&] { MenuSettings::Read(TuningFile::Parse(tuning, "tuning/menu.json")); }),
              "no error");

    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"\"minRange\": 70", "\"minRange\": -5", "tuning/menu.json: coins.minRange: must not be below 0"},
        {"\"portraitDelay\": 0.14", "\"portraitDelay\": 0",
         "tuning/menu.json: shop.portraitDelay: must be above 0"},
        {"\"_abilityValue\": 4", "\"_abilityValue\": 0",
         "tuning/menu.json: collection._abilityValue: must be at least 1"},
    };
    for (const Case& c : cases) {
        std::string text = tuning;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        EXPECT_EQ(ErrorOf([&] { MenuSettings::Read(TuningFile::Parse(text, "tuning/menu.json")); }),
                  c.message);
    }
}

}  // namespace
}  // namespace rw::content
