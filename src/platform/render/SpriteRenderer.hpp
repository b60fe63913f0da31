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

#include <vector>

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
    /// A looping cycle of frames (an enemy's walk): when not empty, the frame shown is
    /// flipbook[k], k counting flipbookFps steps of scaled game time since the renderer was last
    /// enabled, and `frame` is not used. Worked out when the renderer is drawn, so a crowd's walk
    /// costs nothing in frames that draw nothing, and stands still while the run is paused.
    std::vector<int> flipbook;
    float flipbookFps = 8;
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
    /// The frame to draw now: `frame`, or the flipbook's frame of this moment.
    int ShownFrame() const;
    /// The frame rectangle to draw (empty without a sprite).
    PixelRect CurrentFrame() const;
    /// Joining order in the render list, for stable draw order.
    std::uint64_t DrawSequence() const { return _slot.Sequence(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    LiveSlot _slot;
    double _flipbookStart = 0;  // scaled game time when last enabled
};

}  // namespace rw
