// AdOverlay: the local ads client's advertisement on screen, drawn as the topmost interface of
// the scene — a full-screen panel that blocks everything below, its countdown, and the
// `AdCloseButton` that ends it early. Made when an advertisement appears, removed when it
// leaves (or with the scene); `tap AdCloseButton` reaches it like any other button. Its words
// come from the world's Localization and follow the language as it changes; without one (no
// data folder) they are English.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/core/WorldSystem.hpp"

namespace rw {
class GameObject;
class LocalAdsClient;
class Text;
}  // namespace rw

namespace rw::app {

class AdOverlay : public WorldSystem {
public:
    explicit AdOverlay(LocalAdsClient& ads);

    /// Brings the overlay in line with the client: shown with the right countdown, or gone.
    void Sync(World& world);
    bool Showing() const;

    void OnFrameEnd(World& world) override { Sync(world); }

private:
    void Build(World& world);
    void ShowCountdown(World& world, bool rewarded, int seconds);

    LocalAdsClient& _ads;
    Ref<GameObject> _root;
    Ref<GameObject> _countdown;
    int _shownSeconds = -1;
};

}  // namespace rw::app
