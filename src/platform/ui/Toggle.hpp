// Toggle: an on/off switch (the mute switches, the shop's mage buttons). Setting its value to a
// different state notifies onValueChanged once with the new state; setting the same state
// notifies nothing. A click flips it (within its group's rules). The checkmark graphic is
// shown exactly while it is on.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace rw {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Ref<ToggleGroup> group;
    /// Shown while on (may be empty).
    Ref<Image> graphic;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    /// Changes the state without telling the listeners (for restoring saved state quietly).
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick() override;
    void OnEnable() override;

private:
    void ShowGraphic() const;
    bool _isOn = false;
};

}  // namespace rw
