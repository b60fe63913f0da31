#include "meta/Shop.hpp"

#include "meta/AbilityCollection.hpp"
#include "meta/Coins.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "records/AnalyticsEvents.hpp"
#include "records/StoreKeys.hpp"

#include <string>

namespace rw {

void Shop::OnCreate() {
    ProgressStore* store = GetWorld().Service<ProgressStore>();
    if (!store) return;
    store->Set(StoreKeys::OwnedMage(0), 1);
    int chosen = store->Get(StoreKeys::kMage);
    if (chosen < 0 || chosen >= static_cast<int>(_mages.size())) {
        // Only a store edited from outside holds such an index; the shop shows mage 0, which
        // every player owns, rather than failing.
        log::Warnf("shop: \"{}\" = {} names no mage (there are {}); showing mage 0", StoreKeys::kMage, chosen,
                   _mages.size());
        chosen = 0;
    }
    if (_mages.empty()) return;
    // Its group's notification may show the mage already; the next step shows it anyway.
    if (Toggle* toggle = _mages[static_cast<std::size_t>(chosen)].Toggle.Get()) toggle->SetIsOn(true);
    ShowInformation(chosen);
}

void Shop::ShowInformation(int i) {
    if (i < 0 || i >= static_cast<int>(_mages.size())) return;
    ProgressStore* store = GetWorld().Service<ProgressStore>();
    const MageSlot& mage = _mages[static_cast<std::size_t>(i)];
    // Translation names count from 1.
    const std::string prefix = "Mage_" + std::to_string(i + 1);
    if (LocalizedLabel* name = _mageName.Get()) name->SetName(prefix + "_Name");
    if (LocalizedLabel* advantages = _mageAdvantages.Get()) advantages->SetName(prefix + "_Advantages");
    const int abilities = static_cast<int>(mage.NewAbilities.size());
    if (LocalizedLabel* token = _numberOfAbilities.Get()) {
        if (Transform* label = token->GetTransform().Parent()) label->Object().SetActive(abilities > 0);
        token->SetToken(kAbilitiesToken, abilities);
    }
    // Showing an owned mage chooses it; an owned mage's price text is left as it was.
    const bool owned = store && store->Has(StoreKeys::OwnedMage(i));
    if (owned) {
        store->Set(StoreKeys::kMage, i);
    } else if (Text* price = _price.Get()) {
        price->SetText(std::to_string(mage.Price));
    }
    if (Text* price = _price.Get()) price->color = Coins::value < mage.Price ? _notEnoughMoney : _enoughMoney;
    ShowAffordable(Coins::value >= mage.Price);
    if (GameObject* buy = _buttonBuy.Get()) buy->SetActive(!owned);
    indexMage = i;
}

void Shop::Buy() {
    if (indexMage < 0 || indexMage >= static_cast<int>(_mages.size())) return;
    World& world = GetWorld();
    ProgressStore* store = world.Service<ProgressStore>();
    Coins* wallet = Coins::Instance();
    const MageSlot& mage = _mages[static_cast<std::size_t>(indexMage)];
    // The shown balance: coins still flying count only once they have arrived.
    const int price = mage.Price;
    if (!store || !wallet || store->Has(StoreKeys::OwnedMage(indexMage))) return;
    if (Coins::value < price) {
        // Nothing is bought; the player hears and sees why.
        ShowAffordable(false);
        if (AudioSource* sound = _refusalSound.Get()) sound->PlayOneShot();
        if (AnimationPlayer* shake = _priceShake.Get()) {
            shake->Stop(kRefusalClip);  // each tap shakes from the start
            shake->Play(kRefusalClip);
        }
        return;
    }
    wallet->SpendCoins(price);
    store->Set(StoreKeys::OwnedMage(indexMage), 1);
    store->Set(StoreKeys::kMage, indexMage);
    if (AudioSource* sound = _purchaseSound.Get()) sound->PlayOneShot();
    ShowInformation(indexMage);
    if (AbilityCollection* collection = AbilityCollection::Instance())
        collection->NewAbility(mage.NewAbilities);
    AnalyticsEvents::Send(world, AnalyticsEvents::MagePurchase(indexMage));
}

void Shop::ShowAffordable(bool affordable) {
    GameObject* object = _buttonBuy.Get();
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) return;
    button->normalColor = affordable ? Color::White() : _cannotAffordTint;
    button->pressedColor = affordable ? Color{0.78f, 0.78f, 0.78f, 1} : _cannotAffordTint;
}

}  // namespace rw
