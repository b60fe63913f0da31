// Sprite: one named picture (or a strip of animation frames) cut from a pixel image, with the
// pixels-per-unit that sizes it in the world and the pivot it turns and stands on. Sprites are
// shared, immutable resources from the SpriteLibrary; renderers and interface images hold them
// by shared pointer and pick a frame by index.
#pragma once

#include "platform/core/Math.hpp"

#include <memory>
#include <string>
#include <vector>

namespace rw {

/// A rectangle of pixels in an image; x and y are the top-left corner, rows counting down.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct Sprite {
    std::string name;
    /// Key of the pixel image the frames are cut from (see SpriteLibrary::Images).
    std::string image;
    /// At least one frame; all of the same size.
    std::vector<PixelRect> frames;
    float pixelsPerUnit = 16;
    /// The point the sprite is placed by, as a fraction of its size from the bottom-left.
    Vec2 pivot{0.5f, 0.5f};
    /// Playback rate that the art suggests for the frames; 0 for a still picture.
    float framesPerSecond = 0;

    int FrameCount() const { return static_cast<int>(frames.size()); }
    /// Frame `index`, wrapped into range (negative indices count back from the end); an empty
    /// rectangle for a sprite without frames.
    PixelRect Frame(int index) const;
    /// Size in pixels of one frame.
    Vec2 PixelSize() const;
    /// Size in world units of one frame.
    Vec2 WorldSize() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace rw
