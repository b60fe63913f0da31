/*
 * Turns a world into quads in the shared batch. Draw first sets the viewport, the camera's centre
 * and the scale that ToScreen and the other steps read, so nothing may be placed before that; then
 * come the background, the sprites, lines and particles in draw list order, and the vignette over
 * them. Pictures must have gone through Upload beforehand: a sprite whose image is not in the
 * atlas is skipped. Plain sprites pass through Shaded for tint and flash, tiled ones through
 * DrawTiled, and both end in SpriteQuad.
 */
#include "platform/sdl/WorldDrawer.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/render/Vignette.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace rw::sdl {
namespace {

constexpr int kDotSize = 16;

// The clamp comes first because a result outside 0 to 255 would not fit a byte. 0.5 gives 127.5,
// which rounds up to 128.
std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Alpha is left alone, so a tint never changes how far something has faded.
Color Multiply(const Color& a, float r, float g, float b) { return {a.r * r, a.g * g, a.b * b, a.a}; }

// Soft round dot for particles without a sprite: full in the middle, fading to the rim.
std::vector<std::uint8_t> DotPixels() {
    std::vector<std::uint8_t> pixels(kDotSize * kDotSize * 4, 255);
    const float centre = (kDotSize - 1) * 0.5f;
    for (int y = 0; y < kDotSize; ++y) {
        for (int x = 0; x < kDotSize; ++x) {
            // The centre is 7.5 and the radius 8. Pixel (7, 7) gets an alpha of 253 and (0, 7) at
            // the rim 30; the corners lie beyond the radius, where the clamp gives 0.
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / (centre + 0.5f);
            const float alpha = std::clamp(1.0f - d * d, 0.0f, 1.0f);
            pixels[static_cast<std::size_t>((y * kDotSize + x) * 4 + 3)] = Byte(alpha);
        }
    }
    return pixels;
}

}  // namespace

SDL_Color ToSdl(const Color& color, float alpha) {
    return {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a * alpha)};
}

WorldDrawer::WorldDrawer(TextureAtlas& atlas, GeometryBatch& batch) : _atlas(atlas), _batch(batch) {
    const std::vector<std::uint8_t> dot = DotPixels();
    if (const auto placed = _atlas.AddSprite(kDotSize, kDotSize, dot.data())) _dot = *placed;
    _drawList.reserve(8192);
}

void WorldDrawer::Upload(const SpriteLibrary& library) {
    // Tall pictures first pack the shelves tighter.
    std::vector<const SpriteImage*> pending;
    for (const auto& [name, image] : library.Images()) {
        // Images already placed are passed over, so this can run again after the library grows.
        // One the atlas refused was not recorded and is tried again.
        if (!_images.contains(name)) pending.push_back(&image);
    }
    // Equal heights are ordered by name so the places in the atlas do not depend on the order in
    // which the library lists its images.
    std::sort(pending.begin(), pending.end(), [](const SpriteImage* a, const SpriteImage* b) {
        return a->height != b->height ? a->height > b->height : a->name < b->name;
    });
    for (const SpriteImage* image : pending) {
        if (const auto placed = _atlas.AddSprite(image->width, image->height, image->rgba.data())) {
            _images.emplace(image->name, *placed);
        }
    }
}

const AtlasSprite* WorldDrawer::Image(const std::string& name) const {
    const auto it = _images.find(name);
    return it == _images.end() ? nullptr : &it->second;
}

// Narrows the image's region to one frame. `out` is written only on success, which lets
// DrawParticles keep its dot. On a 2048 page, a frame 16 wide at x 32 spans 32/2048 to 48/2048
// from the image's left edge.
bool WorldDrawer::FrameRegion(const Sprite& sprite, int frame, bool white, AtlasRegion& out) const {
    const auto it = _images.find(sprite.image);
    if (it == _images.end()) return false;
    const AtlasRegion& whole = white ? it->second.white : it->second.normal;
    const PixelRect rect = sprite.Frame(frame);
    if (rect.width <= 0 || rect.height <= 0 || whole.width <= 0) return false;
    const float du = (whole.u1 - whole.u0) / static_cast<float>(whole.width);
    const float dv = (whole.v1 - whole.v0) / static_cast<float>(whole.height);
    out = whole;
    out.u0 = whole.u0 + du * static_cast<float>(rect.x);
    out.v0 = whole.v0 + dv * static_cast<float>(rect.y);
    out.u1 = out.u0 + du * static_cast<float>(rect.width);
    out.v1 = out.v0 + dv * static_cast<float>(rect.height);
    out.width = rect.width;
    out.height = rect.height;
    return true;
}

// World y grows upwards and screen y downwards, hence the reversed subtraction. With a 1280 × 720
// view at (0, 0), a half height of 5 and the camera at the origin, a unit is 72 pixels and (1, 2)
// lands at (712, 216).
SDL_FPoint WorldDrawer::ToScreen(const Vec3& world) const {
    return {_viewport.x + (world.x - _cameraCenter.x + _halfExtents.x) * _pixelsPerUnit,
            _viewport.y + (_cameraCenter.y + _halfExtents.y - world.y) * _pixelsPerUnit};
}

void WorldDrawer::Draw(const World& world, const SDL_FRect& viewport) {
    _viewport = viewport;
    const Camera* camera = Camera::Main(world);
    // The lower bound keeps the scale finite for a camera size of zero or less. Without a camera
    // the half height is 5, the centre stays as it was and no background is drawn.
    const float size = camera ? std::max(camera->orthographicSize, 0.01f) : 5.0f;
    _halfExtents = {size * viewport.w / viewport.h, size};
    _pixelsPerUnit = viewport.h / (2 * size);
    if (camera) {
        const Vec3 at = camera->GetTransform().Position();
        _cameraCenter = {at.x, at.y};
        const SDL_FPoint corners[4] = {{viewport.x, viewport.y},
                                       {viewport.x + viewport.w, viewport.y},
                                       {viewport.x + viewport.w, viewport.y + viewport.h},
                                       {viewport.x, viewport.y + viewport.h}};
        _batch.Quad(_atlas.Solid(), corners, ToSdl(camera->backgroundColor.WithAlpha(1)));
    }
    if (const RenderSystem* render = RenderSystem::Of(world)) {
        render->CollectDrawList(_drawList);
        for (const RenderSystem::DrawItem& item : _drawList) {
            if (item.sprite) DrawSprite(*item.sprite);
            if (item.line) DrawLine(*item.line);
            if (item.particles) DrawParticles(*item.particles);
        }
    }
    DrawVignette(world, viewport);
}

void WorldDrawer::SpriteQuad(const Mat4& toWorld, Vec2 min, Vec2 max, const AtlasRegion& region, SDL_Color color,
                             bool flipX, bool flipY) {
    // The corners go clockwise from the picture's top left, in step with the region's (u0, v0);
    // local y points up, so the top is max.y.
    const Vec2 local[4] = {{min.x, max.y}, {max.x, max.y}, {max.x, min.y}, {min.x, min.y}};
    SDL_FPoint corners[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 w = toWorld * glm::vec4(local[i], 0, 1);
        corners[i] = ToScreen({w.x, w.y, w.z});
    }
    AtlasRegion r = region;
    // Swapping the coordinates mirrors the picture within its rectangle; the corners stay where
    // they are, whatever the pivot.
    if (flipX) std::swap(r.u0, r.u1);
    if (flipY) std::swap(r.v0, r.v1);
    _batch.Quad(r, corners, color);
}

void WorldDrawer::Shaded(const Mat4& toWorld, Vec2 min, Vec2 max, const Sprite& sprite, int frame, Color color,
                         const Material* material, bool flipX, bool flipY) {
    float flash = 0;
    Color flashColor = Color::White();
    if (material) {
        flash = std::clamp(material->GetFloat("_FlashAmount", 0), 0.0f, 1.0f);
        flashColor = {material->GetFloat("_FlashR", 1), material->GetFloat("_FlashG", 1), material->GetFloat("_FlashB", 1), 1};
        color = Multiply(color, material->GetFloat("_TintR", 1), material->GetFloat("_TintG", 1),
                         material->GetFloat("_TintB", 1));
    }
    AtlasRegion region;
    // At a full flash only the silhouette is drawn, as it has the same shape. With a colour alpha
    // of 0.5 and a flash of 0.4, the picture is drawn at 0.5 and the silhouette over it at 0.2.
    if (flash < 1 && FrameRegion(sprite, frame, false, region)) {
        SpriteQuad(toWorld, min, max, region, ToSdl(color), flipX, flipY);
    }
    // The flash is the white silhouette in the flash colour laid over the picture.
    if (flash > 0 && FrameRegion(sprite, frame, true, region)) {
        SpriteQuad(toWorld, min, max, region, ToSdl(flashColor.WithAlpha(color.a), flash), flipX, flipY);
    }
}

void WorldDrawer::DrawSprite(const SpriteRenderer& renderer) {
    if (!renderer.Visible()) return;
    const Sprite& sprite = *renderer.sprite;
    const Vec2 size = sprite.WorldSize();
    const Mat4& toWorld = renderer.GetTransform().LocalToWorld();
    if (renderer.drawMode == SpriteDrawMode::Tiled) {
        AtlasRegion region;
        if (FrameRegion(sprite, renderer.ShownFrame(), false, region)) DrawTiled(renderer, region, ToSdl(renderer.color));
        return;
    }
    // The pivot is the share of the size that ends up at the local origin: (0.5, 0) on a 2 × 1
    // sprite gives corners (-1, 0) and (1, 1).
    const Vec2 min = -sprite.pivot * size;
    Shaded(toWorld, min, min + size, sprite, renderer.ShownFrame(), renderer.color, renderer.material.get(), renderer.flipX,
           renderer.flipY);
}

void WorldDrawer::DrawTiled(const SpriteRenderer& renderer, const AtlasRegion& region, SDL_Color color) {
    const Sprite& sprite = *renderer.sprite;
    const Vec2 tile = sprite.WorldSize();
    if (tile.x <= 0 || tile.y <= 0) return;
    const Vec2 area = glm::max(renderer.tiledSize, Vec2(0));
    const Vec2 origin = -sprite.pivot * area;
    const Mat4& toWorld = renderer.GetTransform().LocalToWorld();
    const Mat4 toLocal = glm::inverse(toWorld);

    // Only the tiles the camera sees: the view's corners brought into the renderer's own space.
    Vec2 low(1e30f), high(-1e30f);
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
        const Vec2 world = _cameraCenter + corner * _halfExtents;
        const glm::vec4 local = toLocal * glm::vec4(world, 0, 1);
        low = glm::min(low, Vec2(local.x, local.y));
        high = glm::max(high, Vec2(local.x, local.y));
    }
    // Clipping to the area bounds the loops and keeps low at or above the origin, so no tile index
    // is negative. A view that misses the area ends here.
    low = glm::max(low, origin);
    high = glm::min(high, origin + area);
    if (low.x >= high.x || low.y >= high.y) return;
    const int firstX = static_cast<int>(std::floor((low.x - origin.x) / tile.x));
    const int firstY = static_cast<int>(std::floor((low.y - origin.y) / tile.y));
    // The last index is one past the end. With an origin at -10, tiles of 2 and a visible span of
    // -3.5 to 4.1, the columns run from 3 up to but not including 8.
    const int lastX = static_cast<int>(std::ceil((high.x - origin.x) / tile.x));
    const int lastY = static_cast<int>(std::ceil((high.y - origin.y) / tile.y));
    // Tiles meet edge to edge; sampling a hair inside the picture keeps the atlas's empty
    // padding from showing as seams between them.
    AtlasRegion inset = region;
    if (region.width > 0 && region.height > 0) {
        const float du = (region.u1 - region.u0) / static_cast<float>(region.width) * 0.05f;
        const float dv = (region.v1 - region.v0) / static_cast<float>(region.height) * 0.05f;
        inset.u0 += du;
        inset.u1 -= du;
        inset.v0 += dv;
        inset.v1 -= dv;
    }
    for (int ty = firstY; ty < lastY; ++ty) {
        for (int tx = firstX; tx < lastX; ++tx) {
            const Vec2 min = origin + Vec2(static_cast<float>(tx) * tile.x, static_cast<float>(ty) * tile.y);
            const Vec2 max = glm::min(min + tile, origin + area);
            // A tile cut by the area's edge shows the matching part of the picture.
            AtlasRegion part = inset;
            const float fx = (max.x - min.x) / tile.x;
            const float fy = (max.y - min.y) / tile.y;
            // Columns are cut on the right and rows at the top. Local y rises while v falls, so a
            // cut row keeps v1 and moves v0: a quarter of the height takes the bottom quarter of
            // the picture.
            part.u1 = inset.u0 + (inset.u1 - inset.u0) * fx;
            part.v0 = inset.v1 - (inset.v1 - inset.v0) * fy;
            // Edge-to-edge quads can leave a one-pixel crack where an edge falls between pixels;
            // each tile reaches a hair into the next one, which paints over it.
            const Vec2 overlap = tile * 0.01f;
            const Vec2 reach = glm::min(max + overlap, origin + area);
            SpriteQuad(toWorld, min, reach, part, color, renderer.flipX, renderer.flipY);
        }
    }
}

void WorldDrawer::DrawLine(const LineRenderer& line) {
    if (!line.Visible()) return;
    const int count = line.PositionCount();
    std::vector<Vec3> points;
    points.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) points.push_back(line.WorldPosition(i));
    if (line.loop) points.push_back(points.front());
    std::vector<float> along(points.size(), 0);
    // Running length in world units: segments of 3 and 4 give 0, 3 and 7, so the middle point asks
    // for width and colour at 3/7.
    for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    const float total = along.back() > 0 ? along.back() : 1;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const SDL_FPoint a = ToScreen(points[i]);
        const SDL_FPoint b = ToScreen(points[i + 1]);
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::hypot(dx, dy);
        // Ends that meet on screen have no direction, and the normal below would divide by zero.
        if (length <= 0) continue;
        const float nx = -dy / length, ny = dx / length;
        const float t0 = along[i] / total, t1 = along[i + 1] / total;
        // Widths are held to at least one pixel so a thin line stays in view: 0.01 units at 72
        // pixels per unit is 0.72, drawn as 1. Half goes to each side of the line.
        const float w0 = std::max(line.WidthAt(t0) * _pixelsPerUnit, 1.0f) * 0.5f;
        const float w1 = std::max(line.WidthAt(t1) * _pixelsPerUnit, 1.0f) * 0.5f;
        const SDL_FPoint corners[4] = {{a.x + nx * w0, a.y + ny * w0},
                                       {b.x + nx * w1, b.y + ny * w1},
                                       {b.x - nx * w1, b.y - ny * w1},
                                       {a.x - nx * w0, a.y - ny * w0}};
        const SDL_Color c0 = ToSdl(line.ColorAt(t0));
        const SDL_Color c1 = ToSdl(line.ColorAt(t1));
        const SDL_Color colors[4] = {c0, c1, c1, c0};
        _batch.Quad(_atlas.Solid(), corners, colors);
    }
}

void WorldDrawer::DrawParticles(const ParticleSystem& particles) {
    const int count = particles.ParticleCount();
    if (count == 0 || !particles.IsActiveAndEnabled()) return;
    AtlasRegion region = _dot.normal;
    const bool sprite = particles.sprite && FrameRegion(*particles.sprite, 0, false, region);
    Color tint = Color::White();
    if (particles.material) {
        const Material& m = *particles.material;
        tint = {m.GetFloat("_TintR", 1), m.GetFloat("_TintG", 1), m.GetFloat("_TintB", 1), 1};
    }
    (void)sprite;
    for (int i = 0; i < count; ++i) {
        const Particle& p = particles.GetParticle(i);
        const SDL_FPoint centre = ToScreen(particles.WorldPosition(p));
        const float half = particles.CurrentSize(p) * _pixelsPerUnit * 0.5f;
        const float angle = -p.rotation * kDegToRad;  // counter-clockwise in the world is clockwise on screen
        // The half size is already in c and s, so each corner is a rotated (±half, ±half). At a
        // rotation of 90, c is 0 and s is -half, which moves the picture's top left corner to the
        // bottom left.
        const float c = std::cos(angle) * half, s = std::sin(angle) * half;
        const SDL_FPoint corners[4] = {{centre.x - c + s, centre.y - s - c},
                                       {centre.x + c + s, centre.y + s - c},
                                       {centre.x + c - s, centre.y + s + c},
                                       {centre.x - c - s, centre.y - s + c}};
        const Color color = particles.CurrentColor(p);
        _batch.Quad(region, corners, ToSdl(Multiply(color, tint.r, tint.g, tint.b)));
    }
}

void WorldDrawer::DrawVignette(const World& world, const SDL_FRect& viewport) {
    const Vignette* vignette = Vignette::OfMainCamera(world);
    if (!vignette || vignette->Falloff() <= 0) return;
    const float alpha = vignette->EdgeAlpha(world.Time().RealNow());
    if (alpha <= 0) return;
    // A band inside the view's border, from the vignette colour at the edge to clear inside; the
    // outer edge reaches a pixel past the view so the rasterizer's edge rule leaves no seam.
    const float band = vignette->BandShare() * std::min(viewport.w, viewport.h);
    const float x0 = viewport.x - 1, y0 = viewport.y - 1;
    const float x1 = viewport.x + viewport.w + 1, y1 = viewport.y + viewport.h + 1;
    // With a share of 0.25 on a 1280 × 720 view at (0, 0), the band is 180 wide and the clear
    // middle runs from (180, 180) to (1100, 540).
    const float ix0 = viewport.x + band, iy0 = viewport.y + band;
    const float ix1 = viewport.x + viewport.w - band, iy1 = viewport.y + viewport.h - band;
    const SDL_Color edge = ToSdl(vignette->color, alpha);
    // The same colour with no alpha, so the band fades only in strength and does not drift towards
    // black.
    const SDL_Color clear = ToSdl(vignette->color, 0);
    // Tied to the order in `sides`: the first two corners of each side lie on the outer edge, the
    // last two on the inner one.
    const SDL_Color colors[4] = {edge, edge, clear, clear};
    const SDL_FPoint sides[4][4] = {
        {{x0, y0}, {x1, y0}, {ix1, iy0}, {ix0, iy0}},  // top
        {{x1, y1}, {x0, y1}, {ix0, iy1}, {ix1, iy1}},  // bottom
        {{x0, y1}, {x0, y0}, {ix0, iy0}, {ix0, iy1}},  // left
        {{x1, y0}, {x1, y1}, {ix1, iy1}, {ix1, iy0}},  // right
    };
    for (const auto& side : sides) _batch.Quad(_atlas.Solid(), side, colors);
}

}  // namespace rw::sdl
