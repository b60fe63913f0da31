#include "endgame/RevivalAd.hpp"

#include "endgame/Revival.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"

namespace rw {

void RevivalAd::OnCreate() {
    _revival = GetWorld().FindObjectOfType<Revival>(true);
}

void RevivalAd::OnStart() {
    World& world = GetWorld();
    // 1.
    rewardedAd.CreateAndLoad(world, rewardedUnitId);
    // 2. Only here: a RevivalAd disabled and enabled again no longer revives.
    rewardedAd.Attach(world, [revival = _revival] {
        if (Revival* r = revival.Get()) r->Revive();
    });
}

void RevivalAd::OnDisable() {
    rewardedAd.Detach();
}

void RevivalAd::OnUpdate() {
    if (Button* button = _button.Get()) button->interactable = rewardedAd.IsLoaded();
}

void RevivalAd::ShowAd() {
    rewardedAd.ShowIfLoaded();
}

}  // namespace rw
