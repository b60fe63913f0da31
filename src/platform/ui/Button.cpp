/*
 * Lets a pointer click reach the listeners only while interactable.
 */
#include "platform/ui/Button.hpp"

namespace rw {

void Button::OnPointerClick() {
    if (IsInteractable()) Click();
}

}  // namespace rw
