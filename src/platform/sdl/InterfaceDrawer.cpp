/*
 * Turns the interface's draw list into batch geometry: images as quads, nine-part frames or
 * triangle fans, and texts through the TextDrawer. Item rectangles are relative to the viewport,
 * so Draw stores its corner in `_origin` before anything else is drawn, and the drawing methods
 * add it. Pictures come from the WorldDrawer's frame regions, with the atlas's solid region
 * standing in where there is none. DrawColliders is separate and outlines the world's circle
 * colliders using the WorldDrawer's screen mapping. Nothing reaches the renderer here; the batch
 * has to be flushed afterwards.
 */
#include "platform/sdl/InterfaceDrawer.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/render/Material.hpp"
#include "platform/sdl/WorldDrawer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextMetrics.hpp"

#include <algorithm>
#include <cmath>

namespace rw::sdl {
namespace {

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

TextAlign Horizontal(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::MiddleLeft:
        case TextAlignment::LowerLeft:
            return TextAlign::Start;
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return TextAlign::Center;
        // The remaining alignments are the three right-hand ones.
        default:
            return TextAlign::End;
    }
}

TextAlign Vertical(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::UpperCenter:
        case TextAlignment::UpperRight:
            return TextAlign::Start;
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            return TextAlign::Center;
        // What is left is the lower row.
        default:
            return TextAlign::End;
    }
}

}  // namespace

InterfaceDrawer::InterfaceDrawer(TextureAtlas& atlas, GeometryBatch& batch, TextDrawer& text,
                                 const WorldDrawer& world)
    : _atlas(atlas), _batch(batch), _text(text), _world(world) {
    _items.reserve(512);
}

void InterfaceDrawer::Draw(World& world, const SDL_FRect& viewport, float) {
    UiSystem* ui = UiSystem::Of(world);
    if (!ui) return;
    // The screen size goes in before the list is collected, so that the item rectangles match this
    // frame's viewport.
    ui->SetScreenSize({viewport.w, viewport.h});
    _origin = {viewport.x, viewport.y};
    ui->CollectDrawList(_items);
    for (const UiSystem::DrawItem& item : _items) {
        // An item with both has its text on top of its image.
        if (item.image) DrawImage(item);
        if (item.text) DrawText(item);
    }
    // Drawn after all the items so that none covers it. The scale is 1 when the viewport is 960
    // pixels high.
    if (const auto focus = ui->Focus().VisibleRect(*ui)) DrawFocus(*focus, viewport.h / 960.0f);
}

void InterfaceDrawer::DrawFocus(const Rect& rect, float scale) {
    // A bright frame just outside the element, thick enough to see on a phone-sized window.
    const float gap = std::max(3.0f * scale, 1.0f), width = std::max(4.0f * scale, 2.0f);
    const float x0 = _origin.x + rect.x - gap - width, y0 = _origin.y + rect.y - gap - width;
    const float x1 = _origin.x + rect.x + rect.width + gap + width;
    const float y1 = _origin.y + rect.y + rect.height + gap + width;
    const SDL_Color color{255, 214, 90, 255};
    auto bar = [&](float ax, float ay, float bx, float by) {
        const SDL_FPoint corners[4] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
        _batch.Quad(_atlas.Solid(), corners, color);
    };
    bar(x0, y0, x1, y0 + width);
    bar(x0, y1 - width, x1, y1);
    // The side bars run between the top and bottom ones, so the corners are covered once.
    bar(x0, y0 + width, x0 + width, y1 - width);
    bar(x1 - width, y0 + width, x1, y1 - width);
}

void InterfaceDrawer::DrawImage(const UiSystem::DrawItem& item) {
    const Image& image = *item.image;
    Rect rect = item.screenRect;
    AtlasRegion region = _atlas.Solid();
    AtlasRegion white = _atlas.Solid();
    // Both the normal region and the one for the flash must be found for the image to count as
    // pictured; otherwise slicing and aspect fitting are skipped.
    const bool pictured = image.sprite && _world.FrameRegion(*image.sprite, image.frame, false, region) &&
                          _world.FrameRegion(*image.sprite, image.frame, true, white);
    if (pictured && image.preserveAspect && region.width > 0 && region.height > 0) {
        const float aspect = static_cast<float>(region.width) / static_cast<float>(region.height);
        // The largest size of the picture's shape that fits, then centred. A 50 by 100 picture in
        // a 200 by 100 rectangle has aspect 0.5, so the fit is min(400, 100) = 100, the size is 50
        // by 100 and the left edge moves in by 75.
        const float fit = std::min(rect.width / aspect, rect.height);
        const Vec2 size{fit * aspect, fit};
        rect = {rect.x + (rect.width - size.x) * 0.5f, rect.y + (rect.height - size.y) * 0.5f, size.x,
                size.y};
    }
    Color color = Times(image.color, item.tint);
    color.a *= item.alpha;
    float flash = 0;
    Color flashColor = Color::White();
    if (image.material) {
        const Material& m = *image.material;
        // The tint factors default to 1 and the flash to 0, so a material that sets none of them
        // leaves the image as it was. Alpha is not touched by the material.
        color = {color.r * m.GetFloat("_TintR", 1), color.g * m.GetFloat("_TintG", 1),
                 color.b * m.GetFloat("_TintB", 1), color.a};
        flash = std::clamp(m.GetFloat("_FlashAmount", 0), 0.0f, 1.0f);
        flashColor = {m.GetFloat("_FlashR", 1), m.GetFloat("_FlashG", 1), m.GetFloat("_FlashB", 1), 1};
    }
    // The flash takes its alpha from this colour too, so an invisible image has no flash to draw
    // either.
    if (color.a <= 0) return;

    const FillShape shape = image.Shape();
    const bool sliced = pictured && image.type == ImageType::Sliced && image.sliceBorder > 0;
    auto emitSliced = [&](const AtlasRegion& r, SDL_Color c) {
        // The border in texels is held to half the picture's smaller side, so that opposite
        // borders cannot overlap in the texture.
        const float texels =
            std::min(image.sliceBorder, static_cast<float>(std::min(r.width, r.height)) * 0.5f);
        // The same limit on screen. A border of 16 texels at a slice pixel size of 2 and a scale
        // of 1.5 would be 48 pixels, but in a rectangle 200 by 60 it shrinks to 30; the 16 texels
        // are then squeezed, not cut.
        const float border =
            std::min({texels * image.slicePixelSize * item.scale.y, rect.width * 0.5f, rect.height * 0.5f});
        const float xs[4] = {_origin.x + rect.x, _origin.x + rect.x + border,
                             _origin.x + rect.x + rect.width - border, _origin.x + rect.x + rect.width};
        const float ys[4] = {_origin.y + rect.y, _origin.y + rect.y + border,
                             _origin.y + rect.y + rect.height - border, _origin.y + rect.y + rect.height};
        // Texels become a share of the region's texture span: 16 of a 64-texel width is a quarter
        // of the way from u0 to u1. The `max` avoids dividing by zero.
        const float du = (r.u1 - r.u0) * texels / static_cast<float>(std::max(1, r.width));
        const float dv = (r.v1 - r.v0) * texels / static_cast<float>(std::max(1, r.height));
        const float us[4] = {r.u0, r.u0 + du, r.u1 - du, r.u1};
        const float vs[4] = {r.v0, r.v0 + dv, r.v1 - dv, r.v1};
        // Nine quads from a grid of four edges each way: corners keep the border size, edges
        // stretch along one axis and the middle along both.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                AtlasRegion part = r;
                part.u0 = us[column];
                part.u1 = us[column + 1];
                part.v0 = vs[row];
                part.v1 = vs[row + 1];
                const SDL_FPoint corners[4] = {{xs[column], ys[row]},
                                               {xs[column + 1], ys[row]},
                                               {xs[column + 1], ys[row + 1]},
                                               {xs[column], ys[row + 1]}};
                _batch.Quad(part, corners, c);
            }
        }
    };
    auto emit = [&](const AtlasRegion& r, SDL_Color c) {
        // A sliced image fills its whole rectangle; the fill shape is not consulted.
        if (sliced) {
            emitSliced(r, c);
            return;
        }
        // Shape points are fractions of the rectangle with y pointing up, while the screen's y
        // points down, hence 1 - y.
        auto at = [&](const Vec2& f) {
            return SDL_FPoint{_origin.x + rect.x + f.x * rect.width,
                              _origin.y + rect.y + (1 - f.y) * rect.height};
        };
        // The same flip for the texture: y = 1 gives v0, the picture's top edge.
        auto uv = [&](const Vec2& f) {
            return SDL_FPoint{r.u0 + (r.u1 - r.u0) * f.x, r.v1 - (r.v1 - r.v0) * f.y};
        };
        if (shape.fan) {
            // Triangles all start from point 0. Five points make (0,1,2), (0,2,3) and (0,3,4);
            // fewer than three make nothing.
            for (int i = 1; i + 1 < shape.count; ++i) {
                const Vec2& p0 = shape.points[0];
                const Vec2& p1 = shape.points[static_cast<std::size_t>(i)];
                const Vec2& p2 = shape.points[static_cast<std::size_t>(i + 1)];
                const SDL_FPoint points[3] = {at(p0), at(p1), at(p2)};
                const SDL_FPoint uvs[3] = {uv(p0), uv(p1), uv(p2)};
                _batch.Triangle(r.page, points, uvs, c);
            }
            return;
        }
        // An empty fill has fewer than four points and draws nothing.
        if (shape.count < 4) return;
        // Corners of the fill in draw order: top-left, top-right, bottom-right, bottom-left.
        Vec2 low = shape.points[0], high = shape.points[0];
        // The box around the points gives both the screen corners and the texture window. A fill
        // whose points span x from 0 to 0.5 covers the left half of the rectangle with the left
        // half of the picture, so it is cropped and not squashed.
        for (int i = 1; i < shape.count; ++i) {
            low = glm::min(low, shape.points[static_cast<std::size_t>(i)]);
            high = glm::max(high, shape.points[static_cast<std::size_t>(i)]);
        }
        const SDL_FPoint corners[4] = {at({low.x, high.y}), at({high.x, high.y}), at({high.x, low.y}),
                                       at({low.x, low.y})};
        AtlasRegion part = r;
        const SDL_FPoint a = uv({low.x, high.y}), b = uv({high.x, low.y});
        part.u0 = a.x;
        part.v0 = a.y;
        part.u1 = b.x;
        part.v1 = b.y;
        _batch.Quad(part, corners, c);
    };
    // A full flash hides the picture, so that pass is left out; in between, the flash is laid over
    // it.
    if (flash < 1) emit(region, ToSdl(color));
    if (flash > 0) emit(pictured ? white : region, ToSdl(flashColor.WithAlpha(color.a), flash));
}

void InterfaceDrawer::DrawText(const UiSystem::DrawItem& item) {
    const Text& text = *item.text;
    if (text.GetText().empty()) return;
    const Rect& r = item.screenRect;
    const float pixelsPerUnit = item.scale.y;
    // The layout is made with the TextDrawer's own metrics, so that lines break by the same widths
    // the glyphs are drawn with.
    const TextLayout& layout = text.Layout({r.width, r.height}, pixelsPerUnit, _text.Metrics());
    TextStyle style;
    style.horizontal = Horizontal(text.alignment);
    style.vertical = Vertical(text.alignment);
    const Color alpha{1, 1, 1, item.alpha};
    if (text.outlineWidth > 0) {
        // Rounded to whole pixels but never below one, so a thin outline survives in a small
        // window: 0.3 units at scale 1 still gives 1, and 2.5 at 1.5 gives 4.
        style.outline = std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelsPerUnit)));
        // The outline takes the same tint and alpha as the letters, so both fade together.
        style.outlineColor = ToSdl(Times(Times(text.outlineColor, item.tint), alpha));
    }
    _colors.clear();
    for (const TextRun& run : text.Runs()) {
        const SDL_Color color = ToSdl(Times(Times(text.RunColor(run), item.tint), alpha));
        const std::string_view part = text.RunText(run);
        // One colour is stored per codepoint, not per byte, to line up with the codepoints passed
        // to DrawLayout. A letter of two UTF-8 bytes gets one entry, as NextCodepoint moves `at`
        // past both.
        for (std::size_t at = 0; at < part.size();) {
            NextCodepoint(part, at);
            _colors.push_back(color);
        }
    }
    const SDL_FRect box{_origin.x + r.x, _origin.y + r.y, r.width, r.height};
    _text.DrawLayout(layout, text.Codepoints(), _colors, box, style);
}

void InterfaceDrawer::DrawColliders(const World& world) {
    constexpr int kSegments = 24;
    const SDL_Color color{80, 255, 120, 220};
    for (const CircleCollider* collider : world.FindObjectsOfType<CircleCollider>()) {
        if (!collider->IsActiveAndEnabled()) continue;
        const Transform& t = collider->GetTransform();
        const Vec3 scale = t.LossyScale();
        // A circle stays a circle under uneven scaling by taking the larger axis, with the sign
        // dropped for mirrored objects: radius 0.5 at scale (2, -3) gives 1.5.
        const float radius = collider->Radius() * std::max(std::abs(scale.x), std::abs(scale.y));
        const Vec3 centre = t.TransformPoint(Vec3(collider->Offset(), 0));
        // Starts at angle 0; the last of the 24 steps of 15 degrees comes back here and closes the
        // ring.
        SDL_FPoint previous = _world.ToScreen(centre + Vec3(radius, 0, 0));
        for (int i = 1; i <= kSegments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kSegments;
            const SDL_FPoint next =
                _world.ToScreen(centre + Vec3(std::cos(a) * radius, std::sin(a) * radius, 0));
            const float dx = next.x - previous.x, dy = next.y - previous.y;
            // Two neighbouring points can land on the same spot when the circle is tiny; the lower
            // limit keeps the division below from being by zero.
            const float length = std::max(std::hypot(dx, dy), 0.001f);
            const float nx = -dy / length, ny = dx / length;
            // The unit normal is added on one side and taken off on the other, so the line is two
            // pixels wide at any zoom.
            const SDL_FPoint corners[4] = {{previous.x + nx, previous.y + ny},
                                           {next.x + nx, next.y + ny},
                                           {next.x - nx, next.y - ny},
                                           {previous.x - nx, previous.y - ny}};
            _batch.Quad(_atlas.Solid(), corners, color);
            previous = next;
        }
    }
}

}  // namespace rw::sdl
