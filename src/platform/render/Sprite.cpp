/*
 * Picks a frame by wrapped index and derives the sprite's pixel and world size from frame 0.
 */
#include "platform/render/Sprite.hpp"

namespace rw {

PixelRect Sprite::Frame(int index) const {
    const int count = FrameCount();
    if (count == 0) return {};
    // With 4 frames, -1 gives (-1 + 4) % 4 = 3 and 5 gives (1 + 4) % 4 = 1.
    const int wrapped = ((index % count) + count) % count;
    return frames[static_cast<std::size_t>(wrapped)];
}

Vec2 Sprite::PixelSize() const {
    const PixelRect first = Frame(0);
    return {static_cast<float>(first.width), static_cast<float>(first.height)};
}

Vec2 Sprite::WorldSize() const {
    return pixelsPerUnit > 0 ? PixelSize() / pixelsPerUnit : Vec2(0, 0);
}

}  // namespace rw
