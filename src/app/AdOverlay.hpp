// AdOverlay: the local ads client's advertisement on screen, drawn as the topmost interface of
// the scene — a full-screen panel that blocks everything below, its countdown, and the
// `AdCloseButton` that ends it early. Made when an advertisement appears, removed when it
// leaves (or with the scene); `tap AdCloseButton` reaches it like any other button.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/core/WorldSystem.hpp"

#include <string>

namespace rw {
class GameObject;
class LocalAdsClient;
class Text;
}  // namespace rw

namespace rw::app {

class AdOverlay : public WorldSystem {
public:
    AdOverlay(LocalAdsClient& ads, std::string language);

    /// Brings the overlay in line with the client: shown with the right countdown, or gone.
    void Sync(World& world);
    bool Showing() const;

    void OnFrameEnd(World& world) override { Sync(world); }

private:
    void Build(World& world, bool rewarded);

    LocalAdsClient& _ads;
    std::string _language;
    Ref<GameObject> _root;
    Ref<Text> _countdown;
    int _shownSeconds = -1;
};

}  // namespace rw::app
