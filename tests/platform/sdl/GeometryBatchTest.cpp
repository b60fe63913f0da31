/*
 * Draws through SDL's software renderer into a 64x64 surface and compares the pixels or draw
 * counts that come out. Each test packs pictures into an atlas on the fixture's renderer, then
 * draws them through a batch or copies a whole atlas page, and reads colours back from the surface
 * after SDL_RenderPresent, since the renderer may hold its commands back until then. Tests that
 * read pixels clear to blue first, so a pixel that is not blue was covered by something packed.
 */
#include "platform/sdl/GeometryBatch.hpp"
#include "platform/sdl/TextureAtlas.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace rw::sdl {
namespace {

// Draws into an off-screen surface with the software renderer: no window, no display.
class Offscreen : public testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body but not TearDown, which is why TearDown
        // checks the renderer for null.
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(surface);
        renderer = SDL_CreateSoftwareRenderer(surface.get());
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        // SDL_DestroyRenderer also frees the renderer's textures, so the atlas has to go first.
        // The surface is freed later still, with the fixture, because the renderer draws into it.
        atlas.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
    }
    Uint32 Pixel(int x, int y) const {
        // The pitch counts bytes and a pixel takes four, so pitch / 4 is the step from one row to
        // the next. The mask drops the alpha byte.
        return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xffffffu;
    }
    static void Square(GeometryBatch& batch, const AtlasRegion& region, float x, float y, float size,
                       SDL_Color color) {
        const SDL_FPoint corners[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
        batch.Quad(region, corners, color);
    }

    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, &SDL_FreeSurface};
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextureAtlas> atlas;
};

TEST_F(Offscreen, ShapesOnOnePageGoOutInOneCall) {
    atlas = std::make_unique<TextureAtlas>(renderer, 256);
    const std::vector<std::uint8_t> red(4 * 4 * 4, 0);
    std::vector<std::uint8_t> pixels = red;
    // Each pixel is four bytes, red first and alpha last; green and blue stay 0, which gives
    // opaque red.
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 255;
    const auto sprite = atlas->AddSprite(4, 4, pixels.data());
    ASSERT_TRUE(sprite);

    GeometryBatch batch;
    batch.Begin();
    for (int i = 0; i < 1000; ++i) {
        // Odd squares use the picture and even ones the solid block, so a batch that broke off at
        // each change of region would need 1000 calls. The x runs 0, 8, ... 56 and stays on the
        // surface.
        Square(batch, i % 2 ? sprite->normal : atlas->Solid(), static_cast<float>(i % 8) * 8, 0, 8,
               {255, 255, 255, 255});
    }
    batch.Flush(renderer);
    EXPECT_EQ(batch.Calls(), 1);
    EXPECT_EQ(batch.Shapes(), 1000);
}

TEST_F(Offscreen, SilhouetteKeepsTheShapeInWhite) {
    atlas = std::make_unique<TextureAtlas>(renderer, 256);
    // A 2x2 picture: opaque red on the left column, clear on the right.
    const std::uint8_t pixels[16] = {200, 10, 10, 255, 0, 0, 0, 0, 200, 10, 10, 255, 0, 0, 0, 0};
    const auto sprite = atlas->AddSprite(2, 2, pixels);
    ASSERT_TRUE(sprite);
    SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
    SDL_RenderClear(renderer);
    GeometryBatch batch;
    batch.Begin();
    // The 2x2 picture is enlarged 16 times: its opaque column covers x 0 to 15 and its clear one
    // 16 to 31. The silhouette starts at 32, so the samples at 8, 24, 40 and 56 fall in the middle
    // of the four columns.
    Square(batch, sprite->normal, 0, 0, 32, {255, 255, 255, 255});
    Square(batch, sprite->white, 32, 0, 32, {255, 255, 255, 255});
    batch.Flush(renderer);
    SDL_RenderPresent(renderer);
    EXPECT_EQ(Pixel(8, 8), 0xc80a0au);   // the picture as drawn
    EXPECT_EQ(Pixel(24, 8), 0x0000ffu);  // its clear half shows the background
    EXPECT_EQ(Pixel(40, 8), 0xffffffu);  // the silhouette is white where the picture is opaque
    EXPECT_EQ(Pixel(56, 8), 0x0000ffu);  // and clear where it is clear
}

TEST_F(Offscreen, PagesAreClearOutsideWhatWasPacked) {
    // Each page drawn whole over the surface: only the white block and what was packed there
    // (each picture twice, as drawn and as its silhouette) may cover the background.
    atlas = std::make_unique<TextureAtlas>(renderer, 64);
    const std::vector<std::uint8_t> opaque(20 * 20 * 4, 255);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(atlas->AddSprite(20, 20, opaque.data()));
    const auto spilled = atlas->AddSprite(20, 20, opaque.data());
    ASSERT_TRUE(spilled);
    ASSERT_EQ(atlas->PageCount(), 2u);
    struct Expected {
        AtlasPage* page;
        int covered;
    };
    // Two pictures land on each page. The first page covers 16 + 2 * 800 = 1616 pixels with its
    // white block, the second 1600 without one.
    for (const Expected& expected : {Expected{atlas->Solid().page, 4 * 4 + 2 * 2 * 20 * 20},
                                     Expected{spilled->normal.page, 2 * 2 * 20 * 20}}) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
        SDL_RenderClear(renderer);
        // Page and surface are both 64x64, so the copy is one to one and counting pixels measures
        // the packed area.
        SDL_RenderCopy(renderer, expected.page->Texture(), nullptr, nullptr);
        SDL_RenderPresent(renderer);
        int covered = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) covered += Pixel(x, y) != 0x0000ffu ? 1 : 0;
        }
        EXPECT_EQ(covered, expected.covered);
    }
}

TEST_F(Offscreen, APageMadeOnlyWhenFirstDrawnHoldsWhatOneMadeAtOnceHolds) {
    // One atlas draws its page before anything is packed, the other only after: the same places,
    // and the same pixels, glyphs emptied in between included.
    using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    auto glyph = [](int size, Uint32 rgba) {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32),
                           &SDL_FreeSurface);
        SDL_FillRect(surface.get(), nullptr, rgba);
        return surface;
    };
    const SurfacePtr big = glyph(6, 0x80ff00ffu), small = glyph(2, 0xff00ffffu);
    std::vector<std::uint8_t> a(7 * 5 * 4), b(3 * 9 * 4);
    // Uneven bytes make a shifted or swapped row visible. Both formulas wrap at 256, and neither
    // gives a zero alpha byte: the zeros fall on indexes 73 and 85, which are green.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint8_t>(i * 7 + 1);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(255 - i * 3);

    auto pack = [&](TextureAtlas& into) {
        std::vector<AtlasRegion> regions;
        // The height follows from the byte count: 140 / 4 / 7 = 5 rows for a, 108 / 4 / 3 = 9 for
        // b. The picture a goes in twice and takes up room both times.
        for (const auto* pixels : {&a, &b, &a}) {
            const int width = pixels == &a ? 7 : 3;
            const auto sprite =
                into.AddSprite(width, static_cast<int>(pixels->size()) / 4 / width, pixels->data());
            if (sprite) regions.insert(regions.end(), {sprite->normal, sprite->white});
        }
        if (const auto first = into.AddGlyph(big.get())) regions.push_back(*first);
        into.ClearGlyphs();
        if (const auto second = into.AddGlyph(small.get())) regions.push_back(*second);
        return regions;
    };
    auto page = [&](AtlasPage& drawn) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, drawn.Texture(), nullptr, nullptr);
        SDL_RenderPresent(renderer);
        std::vector<Uint32> pixels(64 * 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) pixels[static_cast<std::size_t>(y * 64 + x)] = Pixel(x, y);
        }
        return pixels;
    };

    TextureAtlas early(renderer, 64);
    // Asking for the texture is what makes the page, so everything packed afterwards has to reach
    // a texture that already exists.
    ASSERT_NE(early.Solid().page->Texture(), nullptr);
    const std::vector<AtlasRegion> placedEarly = pack(early);
    TextureAtlas late(renderer, 64);
    const std::vector<AtlasRegion> placedLate = pack(late);
    EXPECT_FALSE(late.Solid().page->Made());
    // Three pictures with two regions each, plus two glyphs. A refused picture or glyph is left
    // out by pack and shows up here as a smaller count.
    ASSERT_EQ(placedEarly.size(), 8u);
    ASSERT_EQ(placedLate.size(), placedEarly.size());
    for (std::size_t i = 0; i < placedEarly.size(); ++i) {
        const AtlasRegion &e = placedEarly[i], &l = placedLate[i];
        // The page pointers are left out of the comparison, since two atlases have different
        // pages.
        EXPECT_EQ(std::tie(e.u0, e.v0, e.u1, e.v1, e.width, e.height),
                  std::tie(l.u0, l.v0, l.u1, l.v1, l.width, l.height))
            << "region " << i;
    }
    const std::vector<Uint32> drawnEarly = page(*early.Solid().page);
    const std::vector<Uint32> drawnLate = page(*late.Solid().page);
    EXPECT_EQ(drawnEarly, drawnLate);
    // Only what was packed covers the background: the first, larger glyph left nothing behind.
    const auto covered =
        std::count_if(drawnLate.begin(), drawnLate.end(), [](Uint32 p) { return p != 0x0000ffu; });
    // The sum is 16 + 2 * (70 + 27) + 4 = 214; the 6x6 glyph would add to it if clearing had left
    // its pixels.
    EXPECT_EQ(covered, 4 * 4 + 2 * (2 * 7 * 5 + 3 * 9) + 2 * 2);
}

TEST_F(Offscreen, FullPagesSpillOntoNewOnes) {
    atlas = std::make_unique<TextureAtlas>(renderer, 64);
    const std::vector<std::uint8_t> pixels(20 * 20 * 4, 255);
    // Twelve pictures, each stored twice, need 9600 pixels, and a page has 4096.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(atlas->AddSprite(20, 20, pixels.data()));
    EXPECT_GT(atlas->PageCount(), 1u);
    EXPECT_FALSE(atlas->AddSprite(100, 10, pixels.data()));  // wider than a page
}

}  // namespace
}  // namespace rw::sdl
