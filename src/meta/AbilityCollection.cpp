#include "meta/AbilityCollection.hpp"

#include "meta/NewAbilityPanel.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/core/World.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/Text.hpp"
#include "progression/Ability.hpp"
#include "records/StoreKeys.hpp"

#include <algorithm>
#include <string>

namespace rw {

void AbilityCollection::OnCreate() {
    _instance = *this;
    ProgressStore* store = GetWorld().Service<ProgressStore>();
    if (!store) return;
    // Seen from the start, so a default ability is never marked new.
    for (const Ref<Ability>& ability : _defaultAbilities) {
        if (const Ability* a = ability.Get()) store->Set(a->Key(), 2);
    }
    UpdateMaxLevel();
    const int fresh = store->Get(StoreKeys::kNewAbilities);
    if (Text* indicator = _indicator.Get()) indicator->SetText(std::to_string(fresh));
    if (GameObject* badge = Badge()) badge->SetActive(fresh > 0);
}

GameObject* AbilityCollection::Badge() const {
    const Text* indicator = _indicator.Get();
    Transform* parent = indicator ? indicator->GetTransform().Parent() : nullptr;
    return parent ? &parent->Object() : nullptr;
}

void AbilityCollection::UpdateMaxLevel() {
    ProgressStore* store = GetWorld().Service<ProgressStore>();
    if (!store) return;
    const int unlocked = store->Get(StoreKeys::kOpenAbilities) + static_cast<int>(_defaultAbilities.size());
    store->Set(StoreKeys::kMaxLevel, _abilityValue * unlocked);
}

void AbilityCollection::NewAbility(const std::vector<Ref<Ability>>& abilities) {
    // Before the unlock, so the panel reads the cap as it was.
    if (NewAbilityPanel* panel = NewAbilityPanel::Instance()) panel->NewAbility(abilities);
    ProgressStore* store = GetWorld().Service<ProgressStore>();
    if (!store) return;
    // Also over a key already present: an ability unlocked again is new again.
    for (const Ref<Ability>& ability : abilities) {
        if (const Ability* a = ability.Get()) store->Set(a->Key(), 1);
    }
    const int count = static_cast<int>(abilities.size());
    store->Set(StoreKeys::kNewAbilities, store->Get(StoreKeys::kNewAbilities) + count);
    store->Set(StoreKeys::kOpenAbilities, store->Get(StoreKeys::kOpenAbilities) + count);
    UpdateMaxLevel();
}

void AbilityCollection::Open() {
    ProgressStore* store = GetWorld().Service<ProgressStore>();
    // Showing the panel shows the list, which refreshes its rows before the count below.
    if (GameObject* panel = _panel.Get()) panel->SetActive(true);
    const int maxLevel = store ? store->Get(StoreKeys::kMaxLevel) : 0;
    if (LocalizedLabel* label = _maxLevel.Get()) label->SetToken(kMaxLevelToken, maxLevel);
    // A value below 1 is a configuration fault; it must not divide by zero.
    const GameObject* list = _list.Get();
    const int rows = list ? list->GetTransform().ChildCount() : 0;
    if (Text* quantity = _quantity.Get()) {
        quantity->SetText(std::to_string(maxLevel / std::max(1, _abilityValue)) + "/" + std::to_string(rows));
    }
    if (store) store->Set(StoreKeys::kNewAbilities, 0);
    if (GameObject* badge = Badge()) badge->SetActive(false);
}

void AbilityCollection::ShowIndicator() {
    GameObject* badge = Badge();
    if (!badge) return;
    badge->SetActive(true);
    const ProgressStore* store = GetWorld().Service<ProgressStore>();
    if (Text* indicator = _indicator.Get()) {
        indicator->SetText(std::to_string(store ? store->Get(StoreKeys::kNewAbilities) : 0));
    }
    if (auto* animation = badge->GetComponent<AnimationPlayer>()) {
        animation->Stop();
        animation->Play();
    }
}

}  // namespace rw
