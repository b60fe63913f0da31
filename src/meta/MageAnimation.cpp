#include "meta/MageAnimation.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

namespace rw {

void MageAnimation::OnCreate() {
    image = GetComponent<Image>();
}

void MageAnimation::OnUpdate() {
    // Game time: the frames stand still while the time scale is 0.
    myTime += GetWorld().Time().DeltaTime();
    if (myTime < delay || sprites.empty()) return;
    index += 1;
    myTime = 0;
    if (index >= static_cast<int>(sprites.size())) index = 0;
    if (Image* shown = image.Get()) {
        shown->sprite = sprites[static_cast<std::size_t>(index)];
        shown->frame = 0;
    }
}

}  // namespace rw
