/*
 * Polls the button each frame, so the picture follows its state; with either reference empty,
 * nothing changes.
 */
#include "content/AdBadge.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace rw::content {

void AdBadge::OnUpdate() {
    const Button* shown = button.Get();
    Image* picture = image.Get();
    if (!shown || !picture) return;
    picture->sprite = shown->interactable ? ready : waiting;
}

}  // namespace rw::content
