// Button: a selectable that runs its onClick listeners when clicked — the pause, play, buy and
// choice buttons, bound by content to the game's operations.
#pragma once

#include "platform/ui/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace rw {

class Button : public Selectable {
public:
    Event<> onClick;

    /// Runs the listeners as a click would (whatever the interactable state).
    void Click() { onClick.Invoke(); }
    void OnPointerClick() override;
};

}  // namespace rw
