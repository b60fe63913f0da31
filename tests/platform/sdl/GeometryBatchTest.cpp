#include "platform/sdl/GeometryBatch.hpp"
#include "platform/sdl/TextureAtlas.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rw::sdl {
namespace {

// Draws into an off-screen surface with the software renderer: no window, no display.
class Offscreen : public testing::Test {
protected:
    void SetUp() override {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(surface);
        renderer = SDL_CreateSoftwareRenderer(surface.get());
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        atlas.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
    }
    Uint32 Pixel(int x, int y) const {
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
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 255;
    const auto sprite = atlas->AddSprite(4, 4, pixels.data());
    ASSERT_TRUE(sprite);

    GeometryBatch batch;
    batch.Begin();
    for (int i = 0; i < 1000; ++i) {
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
        SDL_Texture* page;
        int covered;
    };
    for (const Expected& expected : {Expected{atlas->Solid().texture, 4 * 4 + 2 * 2 * 20 * 20},
                                     Expected{spilled->normal.texture, 2 * 2 * 20 * 20}}) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, expected.page, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        int covered = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) covered += Pixel(x, y) != 0x0000ffu ? 1 : 0;
        }
        EXPECT_EQ(covered, expected.covered);
    }
}

TEST_F(Offscreen, FullPagesSpillOntoNewOnes) {
    atlas = std::make_unique<TextureAtlas>(renderer, 64);
    const std::vector<std::uint8_t> pixels(20 * 20 * 4, 255);
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(atlas->AddSprite(20, 20, pixels.data()));
    EXPECT_GT(atlas->PageCount(), 1u);
    EXPECT_FALSE(atlas->AddSprite(100, 10, pixels.data()));  // wider than a page
}

}  // namespace
}  // namespace rw::sdl
