// SpriteRenderer: draws one frame of a sprite at its object's transform in the world. Game code
// sets the colour, the mirroring and the material (the hit flash swaps materials); animations
// change the frame. Plain state: the backend reads the live renderers from RenderSystem.
//
// Draw order: lower sortingOrder first; then farther first (larger world z); then the order in
// which renderers were enabled.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/LiveList.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Sprite.hpp"

namespace rw {

enum class SpriteDrawMode {
    Simple,  // the frame once, scaled by the transform
    Tiled,   // the frame repeated over `tiledSize` world units (the endless ground)
};

class SpriteRenderer : public Component {
public:
    SpritePtr sprite;
    /// Frame of the sprite to show, wrapped into range.
    int frame = 0;
    Color color = Color::White();
    /// Mirrored left-right (sprites face right).
    bool flipX = false;
    bool flipY = false;
    /// Null: the default shading.
    MaterialPtr material;
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 tiledSize{1, 1};

    /// Whether the backend should draw it: enabled, on an active object, with a sprite.
    bool Visible() const { return IsActiveAndEnabled() && sprite != nullptr; }
    /// The frame rectangle to draw (empty without a sprite).
    PixelRect CurrentFrame() const;
    /// Joining order in the render list, for stable draw order.
    std::uint64_t DrawSequence() const { return _slot.Sequence(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    LiveSlot _slot;
};

}  // namespace rw
