#include "endgame/RevivalAd.hpp"

#include "endgame/Revival.hpp"
#include "platform/core/World.hpp"

namespace rw {

void RevivalAd::OnCreate() {
    _revival = GetWorld().FindObjectOfType<Revival>(true);
}

void RevivalAd::OnStart() {
    // Attached only here: a RevivalAd disabled and enabled again no longer revives.
    // Each extra life offers the revival again, so each show loads the next advertisement.
    _reloadsAfterShow = true;
    LoadWithReward([revival = _revival] {
        if (Revival* r = revival.Get()) r->Revive();
    });
}

}  // namespace rw
