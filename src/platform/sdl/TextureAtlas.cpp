/*
 * Packs pictures into square pages in shelves, rows filled from left to right and as high as their
 * tallest picture. AddSprite looks for room on each page in turn and opens a new one when none has
 * it; AddGlyph uses only the bottom quarter of the first page, which ClearGlyphs empties. Both
 * hand their pixels to AtlasPage, which queues them until Texture() is first called and writes
 * straight to the texture afterwards.
 */
#include "platform/sdl/TextureAtlas.hpp"

#include <algorithm>
#include <memory>

namespace rw::sdl {
namespace {

// Empty texels between pictures: rotated or scaled sprites sampled at their edge never pick up
// a neighbour.
constexpr int kPadding = 1;
constexpr int kSolidSize = 4;

}  // namespace

AtlasPage::AtlasPage(SDL_Renderer* renderer, int size, bool startsClear)
    : _renderer(renderer), _size(size), _startsClear(startsClear) {}

// SDL_DestroyRenderer also destroys the renderer's textures, so the pages have to go before the
// renderer does.
AtlasPage::~AtlasPage() {
    if (_texture) SDL_DestroyTexture(_texture);
}

SDL_Texture* AtlasPage::Texture() {
    if (_made) return _texture;
    // Set before the attempt, so a failed creation is not tried again. ClearFrom(0) below needs it
    // set as well: it would otherwise empty the queue instead of clearing the texture.
    _made = true;
    _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, _size, _size);
    if (_texture) {
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(_texture, SDL_ScaleModeNearest);
        // Static textures of a GPU start undefined; clear so padding is truly empty. The software
        // renderer's textures are surfaces, which SDL clears itself.
        if (!_startsClear) ClearFrom(0);
        for (const Pending& upload : _pending) {
            SDL_UpdateTexture(_texture, &upload.rect, upload.pixels.data(), upload.rect.w * 4);
        }
    }
    _pending.clear();
    _pending.shrink_to_fit();
    return _texture;
}

void AtlasPage::Upload(int x, int y, int width, int height, const void* pixels, int pitch) {
    const SDL_Rect rect{x, y, width, height};
    if (_made) {
        if (_texture) SDL_UpdateTexture(_texture, &rect, pixels, pitch);
        return;
    }
    // The rows are copied because the caller's buffer may be gone when the texture is made, as
    // with the converted glyph and the white copy.
    Pending upload{rect, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    const auto* from = static_cast<const std::uint8_t*>(pixels);
    for (int row = 0; row < height; ++row) {
        std::copy_n(from + static_cast<std::ptrdiff_t>(row) * pitch, width * 4,
                    upload.pixels.data() + static_cast<std::ptrdiff_t>(row) * width * 4);
    }
    _pending.push_back(std::move(upload));
}

void AtlasPage::ClearFrom(int top) {
    if (!_made) {
        // Goes by the top row alone: a picture that starts above `top` stays whole.
        std::erase_if(_pending, [top](const Pending& upload) { return upload.rect.y >= top; });
        return;
    }
    if (!_texture || top >= _size) return;
    const std::vector<Uint32> clear(static_cast<std::size_t>(_size) * (_size - top), 0);
    const SDL_Rect area{0, top, _size, _size - top};
    SDL_UpdateTexture(_texture, &area, clear.data(), _size * 4);
}

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int pageSize) : _renderer(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0) {
            pageSize = std::min({pageSize, info.max_texture_width, info.max_texture_height});
        }
        _pagesStartClear = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    // Size and start state must be settled before NewPage reads them. A page of 2048 gives the
    // sprites rows 0 to 1535 of page 0 and the glyphs 1536 to 2047.
    _pageSize = pageSize;
    _glyphTop = pageSize - pageSize / 4;
    Page& first = NewPage();
    first.limit = _glyphTop;
    _glyphShelf = {0, _glyphTop, 0};

    const std::vector<Uint32> white(kSolidSize * kSolidSize, 0xffffffffu);
    first.pixels->Upload(0, 0, kSolidSize, kSolidSize, white.data(), kSolidSize * 4);
    // The middle of the block: a little away from its edges so no sampling leaves it.
    _solid = RegionOf(first.pixels.get(), 1, 1, kSolidSize - 2, kSolidSize - 2);
    first.shelf = {kSolidSize + kPadding * 2, 0, kSolidSize};
}

TextureAtlas::~TextureAtlas() = default;

// The reference lasts only until the next page is added, as the vector may move its elements. The
// AtlasPage itself sits behind a pointer, so regions that point to it stay valid.
TextureAtlas::Page& TextureAtlas::NewPage() {
    Page page;
    page.pixels = std::make_unique<AtlasPage>(_renderer, _pageSize, _pagesStartClear);
    page.limit = _pageSize;
    _pages.push_back(std::move(page));
    return _pages.back();
}

std::optional<SDL_Point> TextureAtlas::Place(Page& page, Shelf& shelf, int top, int limit, int width,
                                             int height) {
    (void)page;
    const int w = width + kPadding * 2;
    const int h = height + kPadding * 2;
    if (w > _pageSize) return std::nullopt;
    // A row without room is closed and the next starts under its tallest slot: on a 2048 page, at
    // x 2030 in a row 18 high from the top, a slot 36 wide goes to (0, 18) and its pixels to (1,
    // 19).
    if (shelf.x + w > _pageSize) shelf = {0, shelf.y + shelf.height, 0};
    if (shelf.y < top) shelf.y = top;
    if (shelf.y + h > limit) return std::nullopt;
    const SDL_Point at{shelf.x + kPadding, shelf.y + kPadding};
    shelf.x += w;
    shelf.height = std::max(shelf.height, h);
    return at;
}

AtlasRegion TextureAtlas::RegionOf(AtlasPage* page, int x, int y, int width, int height) const {
    const float size = static_cast<float>(_pageSize);
    return {page,
            static_cast<float>(x) / size,
            static_cast<float>(y) / size,
            static_cast<float>(x + width) / size,
            static_cast<float>(y + height) / size,
            width,
            height};
}

std::optional<AtlasSprite> TextureAtlas::AddSprite(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0) return std::nullopt;
    // Both copies side by side in one slot: one placement, one shelf.
    const int slotWidth = width * 2 + kPadding * 2;
    // Tested first so an impossible picture does not leave an empty page behind. On a 2048 page
    // the widest picture is 1022.
    if (slotWidth + kPadding * 2 > _pageSize || height + kPadding * 2 > _pageSize) return std::nullopt;
    std::optional<SDL_Point> at;
    Page* page = nullptr;
    for (Page& candidate : _pages) {
        // Place may close a row and then find no room below it, so it works on a copy that is kept
        // only on success.
        Shelf trial = candidate.shelf;
        at = Place(candidate, trial, 0, candidate.limit, slotWidth, height);
        if (at) {
            candidate.shelf = trial;
            page = &candidate;
            break;
        }
    }
    if (!at) {
        Page& fresh = NewPage();
        at = Place(fresh, fresh.shelf, 0, fresh.limit, slotWidth, height);
        if (!at) return std::nullopt;
        page = &_pages.back();
    }
    const int pitch = width * 4;
    AtlasPage& pixels = *page->pixels;
    pixels.Upload(at->x, at->y, width, height, rgba, pitch);
    std::vector<std::uint8_t> white(rgba, rgba + static_cast<std::size_t>(pitch) * height);
    for (std::size_t i = 0; i < white.size(); i += 4) white[i] = white[i + 1] = white[i + 2] = 255;
    // Two paddings separate the copies: a 16-wide picture at x 1 covers 1 to 16 and its silhouette
    // 19 to 34.
    const int whiteX = at->x + width + kPadding * 2;
    pixels.Upload(whiteX, at->y, width, height, white.data(), pitch);
    return AtlasSprite{RegionOf(&pixels, at->x, at->y, width, height),
                       RegionOf(&pixels, whiteX, at->y, width, height)};
}

std::optional<AtlasRegion> TextureAtlas::AddGlyph(SDL_Surface* glyph) {
    if (!glyph || glyph->w <= 0 || glyph->h <= 0) return std::nullopt;
    Page& first = _pages.front();
    const auto at = Place(first, _glyphShelf, _glyphTop, _pageSize, glyph->w, glyph->h);
    if (!at) return std::nullopt;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> converted(
        SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    if (!converted) return std::nullopt;
    first.pixels->Upload(at->x, at->y, glyph->w, glyph->h, converted->pixels, converted->pitch);
    return RegionOf(first.pixels.get(), at->x, at->y, glyph->w, glyph->h);
}

// Regions handed out before this keep their coordinates and would show whatever is packed there
// next, so their holder has to drop them.
void TextureAtlas::ClearGlyphs() {
    _glyphShelf = {0, _glyphTop, 0};
    _pages.front().pixels->ClearFrom(_glyphTop);
}

}  // namespace rw::sdl
