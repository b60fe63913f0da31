/*
 * Collects the menu's condition from scene objects, panel instances and services into one group of
 * the state line. The menu controller is the gate: without it the callback adds nothing. The other
 * sources are optional, and a missing one yields false, 0 or an empty text, or leaves its field
 * out.
 */
#include "app/MenuStateFields.hpp"

#include "meta/AbilityCollection.hpp"
#include "meta/Coins.hpp"
#include "meta/MenuController.hpp"
#include "meta/NewAbilityPanel.hpp"
#include "meta/Shop.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/Text.hpp"
#include "records/StoreKeys.hpp"

namespace rw::app {
namespace {

// An empty reference counts as hidden.
bool Shown(const Ref<GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// A panel that is not found by name counts as closed, so renaming one in the scene makes its field
// read false without any error.
bool PanelShown(const World& world, std::string_view name) {
    const GameObject* panel = world.FindByName(name, true);
    return panel && panel->ActiveInHierarchy();
}

}  // namespace

void AddMenuStateFields(StateLine& line) {
    line.Add("menu", [](const World& world, StateValue& state) {
        const MenuController* controller = world.FindObjectOfType<MenuController>(true);
        if (!controller) return;
        StateValue& menu = state.Group("menu");
        // The index counts from zero: index 0 is printed as map 1.
        menu.Set("map", controller->_indexMap + 1);
        StateValue::Array stars;
        for (int i = 0; i < static_cast<int>(controller->_stars.size()); ++i)
            stars.emplace_back(controller->StarShown(i));
        menu.Set("stars", StateValue(std::move(stars)));
        menu.Set("switchLeft", Shown(controller->_switchLeft));
        menu.Set("switchRight", Shown(controller->_switchRight));
        menu.Set("unlocking", controller->IsUnlocking());
        const ProgressStore* store = world.Service<ProgressStore>();
        menu.Set("mage", store ? store->Get(StoreKeys::kMage) : 0);
        // Left out without a shop, unlike "mage" above, which falls back to 0.
        if (const Shop* shop = world.FindObjectOfType<Shop>(true)) menu.Set("shownMage", shop->indexMage);
        const NewAbilityPanel* announcer = NewAbilityPanel::Instance();
        menu.Set("newAbilitiesPanel", announcer && announcer->IsOpen());
        const AbilityCollection* collection = AbilityCollection::Instance();
        menu.Set("collection", collection && Shown(collection->_panel));
        const Text* indicator = collection ? collection->_indicator.Get() : nullptr;
        // The badge is the parent object of the indicator text. It stays null without a
        // collection, an indicator or a parent, so a badge that is set implies an indicator that
        // can be read below.
        const GameObject* badge = indicator && indicator->GetTransform().Parent()
                                      ? &indicator->GetTransform().Parent()->Object()
                                      : nullptr;
        // An empty text means that no badge is showing.
        menu.Set("badge", badge && badge->ActiveInHierarchy() ? indicator->GetText() : std::string());
        menu.Set("shop", PanelShown(world, "ShopPanel"));
        menu.Set("settings", PanelShown(world, "SettingsPanel"));
        // The shown balance is a static value, but it is reported only while a wallet instance
        // exists.
        if (const Coins* wallet = Coins::Instance()) {
            menu.Set("coinsShown", Coins::value);
            menu.Set("coinsFlying", wallet->CoinsInFlight());
        }
        if (const Localization* texts = world.Service<Localization>())
            menu.Set("language", texts->Language());
    });
}

}  // namespace rw::app
