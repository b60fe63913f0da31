// FlashBackground: drives the "_Slide" value of an interface background's material from the
// object's animation. Flash() replays the animation from its start; the scene binds it to an
// interface or animation event.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/render/Material.hpp"

namespace rw {

class AnimationPlayer;

class FlashBackground : public Behaviour {
public:
    /// 0..1, animated by the object's clip; written into the material each frame.
    float value = 0;
    /// The object's own animation player, taken at creation.
    Ref<AnimationPlayer> anim;
    /// The material of the object's own interface image, taken at creation.
    MaterialPtr material;

    void OnCreate() override;
    void OnUpdate() override;

    void Flash();
};

}  // namespace rw
