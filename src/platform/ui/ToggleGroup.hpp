// ToggleGroup: makes its toggles exclusive, like radio buttons — the shop's mage buttons.
// Turning one member on turns the others off; unless allowSwitchOff, a click on the member that
// is on leaves it on.
#pragma once

#include "platform/core/Component.hpp"

namespace rw {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    /// Turns off every member but `keep` (each notified).
    void TurnOffOthers(const Toggle& keep) const;
    /// Whether any member is on.
    bool AnyOn() const;
};

}  // namespace rw
