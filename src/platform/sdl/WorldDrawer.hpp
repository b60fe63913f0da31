// WorldDrawer: turns the world's render state into the frame's triangles — sprites (with the
// "White" silhouette and tinting materials), tiled ground, line renderers with width and colour
// gradients, particles and the vignette — seen through the main camera (its orthographic size
// and shake) and fitted to the letterboxed view. Private to the SDL backend.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/sdl/GeometryBatch.hpp"
#include "platform/sdl/TextureAtlas.hpp"

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

namespace rw {
class World;
class SpriteLibrary;
class Material;
}  // namespace rw

namespace rw::sdl {

class WorldDrawer {
public:
    WorldDrawer(TextureAtlas& atlas, GeometryBatch& batch);

    /// Uploads the library's images that are not in the atlas yet.
    void Upload(const SpriteLibrary& library);

    /// The camera's background, the world, then the vignette, into `viewport`.
    void Draw(const World& world, const SDL_FRect& viewport);

    /// The atlas picture of an image of the library, or null.
    const AtlasSprite* Image(const std::string& name) const;
    /// Texture coordinates of one frame of a sprite (white: the silhouette copy).
    bool FrameRegion(const Sprite& sprite, int frame, bool white, AtlasRegion& out) const;

    /// World → output pixels with the camera of the last Draw.
    SDL_FPoint ToScreen(const Vec3& world) const;
    float PixelsPerUnit() const { return _pixelsPerUnit; }

private:
    void DrawSprite(const SpriteRenderer& renderer);
    void DrawTiled(const SpriteRenderer& renderer, const AtlasRegion& region, SDL_Color color);
    void DrawLine(const LineRenderer& line);
    void DrawParticles(const ParticleSystem& particles);
    void DrawVignette(const World& world, const SDL_FRect& viewport);
    void SpriteQuad(const Mat4& toWorld, Vec2 min, Vec2 max, const AtlasRegion& region, SDL_Color color,
                    bool flipX, bool flipY);
    void Shaded(const Mat4& toWorld, Vec2 min, Vec2 max, const Sprite& sprite, int frame, Color color,
                const Material* material, bool flipX, bool flipY);

    TextureAtlas& _atlas;
    GeometryBatch& _batch;
    std::map<std::string, AtlasSprite, std::less<>> _images;
    AtlasSprite _dot{};  // soft round particle
    std::vector<RenderSystem::DrawItem> _drawList;
    Vec2 _cameraCenter{0, 0};
    Vec2 _halfExtents{5 * 540.0f / 960.0f, 5};
    SDL_FRect _viewport{0, 0, 540, 960};
    float _pixelsPerUnit = 96;
};

/// A colour with channels 0..1 as bytes, alpha multiplied by `alpha`.
SDL_Color ToSdl(const Color& color, float alpha = 1);

}  // namespace rw::sdl
