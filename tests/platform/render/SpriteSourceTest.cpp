// The pixel-art source format: what a good file gives, what a bad one says, and the real files.
#include "platform/render/SpriteLibrary.hpp"

#include <gtest/gtest.h>

namespace rw {
namespace {

constexpr const char* kArrow = R"(# two frames
ppu 8
pivot 0.5 0
fps 6
palette
r ff0000
g 00ff0080
frame
.r
gg

frame
r.
gr
)";

TEST(SpriteSourceTest, ParsesPaletteFramesAndMetadata) {
    const SpriteSource source = SpriteSource::Parse(kArrow, "data/sprites/arrow.sprite");
    // The name comes from the path, without its directories and extension.
    EXPECT_EQ(source.sprite.name, "arrow");
    EXPECT_EQ(source.sprite.pixelsPerUnit, 8);
    EXPECT_EQ(source.sprite.pivot, Vec2(0.5f, 0));
    EXPECT_EQ(source.sprite.framesPerSecond, 6);
    ASSERT_EQ(source.sprite.FrameCount(), 2);
    // Frames are laid side by side in one image: two of width 2 make it 4x2, and the second starts
    // at x = 2.
    EXPECT_EQ(source.sprite.Frame(1), (PixelRect{2, 0, 2, 2}));
    // Indexes wrap round, so -1 is the last frame.
    EXPECT_EQ(source.sprite.Frame(-1), source.sprite.Frame(1));
    // The size of one frame, not of the whole image: 2 pixels / 8 per unit = 0.25.
    EXPECT_EQ(source.sprite.WorldSize(), Vec2(0.25f, 0.25f));
    ASSERT_EQ(source.image.width, 4);
    ASSERT_EQ(source.image.height, 2);
    auto pixel = [&](int x, int y) {
        // Rows are 4 pixels of 4 bytes, top row first: pixel (0, 1) starts at byte 16.
        const std::size_t at = (static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(x)) * 4;
        return std::vector<int>(source.image.rgba.begin() + static_cast<long>(at),
                                source.image.rgba.begin() + static_cast<long>(at) + 4);
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 0, 0}));      // '.' is transparent
    EXPECT_EQ(pixel(1, 0), (std::vector<int>{255, 0, 0, 255}));  // RRGGBB is opaque
    // The last two digits of an eight-digit colour are its alpha, hex 80 = 128.
    EXPECT_EQ(pixel(0, 1), (std::vector<int>{0, 255, 0, 128}));
    EXPECT_EQ(pixel(2, 0), (std::vector<int>{255, 0, 0, 255}));  // the second frame, to the right
}

TEST(SpriteSourceTest, MalformedFilesNameTheFileAndTheLine) {
    // The line named is where the mistake can be mended: a frame without rows or of the wrong size
    // is reported at its "frame" line, while a file with no frame at all is reported at its end.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"palette\nw ffffff\nframe\nwx\n", "bad.sprite:4: unknown palette key 'x'"},
        {"palette\nw ffffff\nframe\nww\nw\n", "bad.sprite:5: row is 1 pixels wide"},
        {"palette\nw fffff\n", "bad.sprite:2: 'fffff' is not a colour"},
        {"palette\nww ffffff\n", "bad.sprite:2: a palette line is one key"},
        {"ppu 0\n", "bad.sprite:1: ppu must be above 0"},
        {"ppu sixteen\n", "bad.sprite:1: 'sixteen' is not a number"},
        {"pivot 0.5\n", "bad.sprite:1: 'pivot' takes 2 value(s)"},
        {"colour red\n", "bad.sprite:1: unknown directive 'colour'"},
        {"# nothing here\n", "bad.sprite:2: no frame"},
        {"frame\n\n", "bad.sprite:1: frame has no rows"},
        {"palette\nw ffffff\nframe\nww\nframe\nw\n", "bad.sprite:5: frame is 1x1, the first frame 2x1"},
    };
    for (const Case& c : cases) {
        try {
            SpriteSource::Parse(c.text, "bad.sprite");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SpriteSource::Error& e) {
            // Finding the message at position 0 means "starts with", so an error may go on with
            // further detail.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(SpriteLibraryTest, LoadsTheGamesSpritesAndGivesFramesByName) {
    SpriteLibrary library;
    // At least four, so that adding sprites to the directory doesn't break the test.
    EXPECT_GE(library.LoadDirectory(RUNEWAKE_SOURCE_DIR "/data/sprites"), 4);
    for (const char* name : {"square", "circle", "joystick_base", "joystick_thumb"}) {
        const SpritePtr sprite = library.Get(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_TRUE(library.Images().count(sprite->image)) << name;
    }
    EXPECT_EQ(library.Get("square")->PixelSize(), Vec2(16, 16));

    library.Add(SpriteSource::Parse(kArrow, "arrow.sprite"));
    const auto frames = library.Frames("arrow");
    ASSERT_EQ(frames.size(), 2u);
    // Each entry is a sprite of one frame that keeps its rectangle in the shared image, here x =
    // 2, so its frame 0 is the sheet's frame 1.
    EXPECT_EQ(frames[1]->Frame(0), library.Get("arrow")->Frame(1));
    EXPECT_EQ(library.Get("arrow/1"), frames[1]);

    // An unknown name is an ordinary answer, null or empty, but a file or directory that can't be
    // read throws.
    EXPECT_EQ(library.Get("missing"), nullptr);
    EXPECT_TRUE(library.Frames("missing").empty());
    EXPECT_THROW(library.LoadFile("/nonexistent/x.sprite"), SpriteSource::Error);
    EXPECT_THROW(library.LoadDirectory("/nonexistent"), SpriteSource::Error);
}

}  // namespace
}  // namespace rw
