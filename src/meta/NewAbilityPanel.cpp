/*
 * Fills the panel's rows with the given abilities and shows the level cap before and after them.
 * The second cap is worked out here and nothing is written to the store, so NewAbility has to run
 * while the store still holds the old cap. OnCreate comes first: it takes the animator that
 * NewAbility and Close trigger, and without one both still switch the open flag.
 */
#include "meta/NewAbilityPanel.hpp"

#include "meta/AbilityCollection.hpp"
#include "meta/AbilitySlot.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/Text.hpp"
#include "records/StoreKeys.hpp"

#include <string>

namespace rw {

void NewAbilityPanel::OnCreate() {
    _instance = *this;
    _animator = GetComponent<Animator>();
}

void NewAbilityPanel::NewAbility(const std::vector<Ref<Ability>>& abilities) {
    World& world = GetWorld();
    _open = true;
    if (Animator* animator = _animator.Get()) animator->SetTrigger("Open");
    // Hides every row first, so a shorter list leaves none of the previous opening's abilities on
    // show.
    for (const Ref<AbilitySlot>& slot : _abilitySlots) {
        if (AbilitySlot* s = slot.Get()) s->Object().SetActive(false);
    }
    // No lock cover and no new marker here.
    for (std::size_t i = 0; i < abilities.size() && i < _abilitySlots.size(); ++i) {
        // An empty handle leaves its ability without a row, yet the new cap below still counts it.
        AbilitySlot* slot = _abilitySlots[i].Get();
        if (!slot) continue;
        slot->Ability = abilities[i];
        slot->Object().SetActive(true);
        slot->SetValues();
    }
    const ProgressStore* store = world.Service<ProgressStore>();
    const int oldMaxLevel = store ? store->Get(StoreKeys::kMaxLevel) : 0;
    const AbilityCollection* collection = world.FindObjectOfType<AbilityCollection>(true);
    const int value = collection ? collection->GetAbilityValue() : 0;
    // Each ability adds the same amount: a stored cap of 10, a value of 5 and two abilities show
    // 10 and 20. Abilities beyond the last row count too.
    const int newMaxLevel = oldMaxLevel + value * static_cast<int>(abilities.size());
    if (Text* text = _oldMaxLevel.Get()) text->SetText(std::to_string(oldMaxLevel));
    if (Text* text = _newMaxLevel.Get()) text->SetText(std::to_string(newMaxLevel));
}

void NewAbilityPanel::Close() {
    _open = false;
    if (Animator* animator = _animator.Get()) animator->SetTrigger("Close");
}

void NewAbilityPanel::ShowIndicator() {
    if (AbilityCollection* collection = AbilityCollection::Instance()) collection->ShowIndicator();
}

void NewAbilityPanel::TurnOnButton() {
    if (GameObject* button = _abilitiesButton.Get()) button->GetTransform().SetAsLastSibling();
}

void NewAbilityPanel::TurnOffButton() {
    if (GameObject* button = _abilitiesButton.Get()) button->GetTransform().SetAsFirstSibling();
}

}  // namespace rw
