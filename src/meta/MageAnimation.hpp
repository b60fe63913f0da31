// MageAnimation: brings a mage picture of the interface to life by stepping its image through
// frames, each shown for `delay` seconds of game time, back to the first after the last.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/render/Sprite.hpp"

#include <vector>

namespace rw {

class Image;

class MageAnimation : public Behaviour {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// The frames.
    std::vector<SpritePtr> sprites;
    /// Seconds each frame is shown.
    float delay = 0.15f;

    /// Takes the image of the same object.
    void OnCreate() override;
    /// Steps to the next frame when its time has come.
    void OnUpdate() override;

    int Index() const { return index; }

private:
    Ref<Image> image;
    int index = 0;
    float myTime = 0;
};

}  // namespace rw
