/*
 * Hands an animated number on to a material each frame, and restarts the animation on request.
 */
#include "effects/FlashBackground.hpp"

#include "platform/anim/AnimationPlayer.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

namespace rw {

void FlashBackground::OnCreate() {
    anim = GetComponent<AnimationPlayer>();
    if (const Image* image = GetComponent<Image>()) material = image->material;
}

void FlashBackground::OnUpdate() {
    if (material) material->SetFloat("_Slide", value);
}

void FlashBackground::Flash() {
    AnimationPlayer* player = anim.Get();
    if (!player) return;
    // Stopped first, so a flash asked for during another begins again.
    player->Stop();
    player->Play();
}

}  // namespace rw
