#include "platform/ui/Toggle.hpp"

#include "platform/ui/Image.hpp"
#include "platform/ui/ToggleGroup.hpp"

namespace rw {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    ShowGraphic();
    // The others go off first, so listeners of this toggle see the group as it ends up.
    if (on) {
        if (const ToggleGroup* g = group.Get()) g->TurnOffOthers(*this);
    }
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::OnPointerClick() {
    if (!IsInteractable()) return;
    if (_isOn && group && !group->allowSwitchOff) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    ShowGraphic();
}

void Toggle::ShowGraphic() const {
    if (Image* g = graphic.Get()) g->SetEnabled(_isOn);
}

}  // namespace rw
