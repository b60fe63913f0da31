#include "content/EndOfRunPanels.hpp"

#include "content/InterfaceKit.hpp"
#include "platform/core/World.hpp"

namespace rw::content {
namespace {

// Until the end-of-run screens arrive the run ends on a plain screen that starts the map
// again, and an offered revival can only be declined.
GameObject& BuildGameOver(World& world, Transform& canvas) {
    const Overlay overlay = MakeOverlay(world, "GameOverPanel", canvas, {440, 360});
    Transform& c = overlay.card.GetTransform();
    GameObject& title = Element(world, "Title", c, {0.5f, 0.75f}, {400, 70});
    AddLabel(title, "Interface_GameOver", 52, Palette::kGold);
    World* worldRef = &world;
    MakeButton(world, "RestartButton", c, {0.5f, 0.3f}, {300, 76}, "Interface_Restart", Palette::kButton,
               [worldRef] {
                   worldRef->SetTimeScale(1);
                   worldRef->ReloadScene();
               });
    overlay.panel.SetActive(false);
    return overlay.panel;
}

GameObject& BuildRevival(World& world, Transform& canvas, Ref<GameObject> gameOver) {
    const Overlay overlay = MakeOverlay(world, "RevivalPanel", canvas, {440, 360});
    Transform& c = overlay.card.GetTransform();
    GameObject& title = Element(world, "Title", c, {0.5f, 0.75f}, {400, 70});
    AddLabel(title, "Interface_Revive", 52, Palette::kGold);
    Ref<GameObject> self = overlay.panel;
    MakeButton(world, "DeclineButton", c, {0.5f, 0.3f}, {300, 76}, "Interface_Decline", Palette::kButton,
               [self, gameOver] {
                   if (GameObject* g = gameOver.Get()) g->SetActive(true);
                   if (GameObject* s = self.Get()) s->SetActive(false);
               });
    overlay.panel.SetActive(false);
    return overlay.panel;
}

}  // namespace

EndOfRunPanels BuildEndOfRunPanels(World& world, Transform& canvas, const MapSettings&) {
    GameObject& gameOver = BuildGameOver(world, canvas);
    GameObject& revival = BuildRevival(world, canvas, gameOver);
    return {revival, gameOver};
}

}  // namespace rw::content
