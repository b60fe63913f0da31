/*
 * Checks text measuring against the font installed on the machine, and the error given for files
 * that hold no font. Exact widths depend on the font, so sizes are only compared with each other
 * or with zero.
 */
#include "platform/sdl/FontCache.hpp"
#include "platform/sdl/FontMetrics.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace rw::sdl {
namespace {

TEST(FontMetrics, MeasuresWithTheInstalledFont) {
    FontMetrics metrics(FontCache::kDefaultFont);
    EXPECT_GT(metrics.Advance(32, U'W'), metrics.Advance(32, U'i'));
    EXPECT_GT(metrics.Advance(64, U'W'), metrics.Advance(32, U'W'));
    EXPECT_GT(metrics.LineHeight(32), 0);
}

TEST(FontMetrics, AFontFileThatIsNoFontIsRefusedNamingItsPackage) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "runewake_font_metrics";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // An empty file and a readable one with the wrong content must be refused alike.
    for (const Case& c : {Case{"empty.ttf", ""}, Case{"text.ttf", "this is not a font\n"}}) {
        const std::filesystem::path file = dir / c.name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the font is opened.
        std::ofstream(file, std::ios::binary) << c.bytes;
        try {
            FontMetrics metrics(file.string());
            ADD_FAILURE() << c.name << " was taken for a font";
        } catch (const FontError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find("cannot be read"), std::string::npos) << message;
            EXPECT_NE(message.find(FontCache::kFontPackage), std::string::npos) << message;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rw::sdl
