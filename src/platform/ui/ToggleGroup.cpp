#include "platform/ui/ToggleGroup.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Toggle.hpp"

namespace rw {

void ToggleGroup::TurnOffOthers(const Toggle& keep) const {
    // Members point at their group, not the other way round; groups are small and this runs
    // only when a member is switched on.
    for (Toggle* toggle : GetWorld().FindObjectsOfType<Toggle>(true)) {
        if (toggle != &keep && toggle->group.Get() == this && toggle->IsOn()) toggle->SetIsOn(false);
    }
}

bool ToggleGroup::AnyOn() const {
    for (const Toggle* toggle : GetWorld().FindObjectsOfType<Toggle>(true)) {
        if (toggle->group.Get() == this && toggle->IsOn()) return true;
    }
    return false;
}

}  // namespace rw
