/*
 * Decides whether a selectable can be used and which tint it shows: Tint asks IsInteractable
 * first, so the disabled colour wins over a press.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"

namespace rw {

// _pressed is left out, so a copy starts unpressed even when its source is held.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      navigable(other.navigable),
      cancel(other.cancel),
      firstFocus(other.firstFocus) {}

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // The walk starts at the object itself and goes to the root; a disabled CanvasGroup locks
    // nothing.
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        const auto* group = t->Object().GetComponent<CanvasGroup>();
        if (group && group->Enabled() && !group->interactable) return false;
    }
    return true;
}

Color Selectable::Tint() const {
    if (!IsInteractable()) return disabledColor;
    return _pressed ? pressedColor : normalColor;
}

void Selectable::OnDisable() {
    _pressed = false;
}

}  // namespace rw
