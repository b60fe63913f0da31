#include "meta/AbilitySlot.hpp"

#include "platform/anim/AnimationPlayer.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progression/Ability.hpp"

#include <string>

namespace rw {
namespace {

GameObject* ChildObject(const Transform& row, int index) {
    return index < row.ChildCount() ? &row.Child(index).Object() : nullptr;
}

/// Shows the phrase of `name` on a child: through its label when it has one (so it follows
/// language changes), else rendered once into its text.
void ShowPhrase(const World& world, GameObject* child, const std::string& name) {
    if (!child) return;
    if (auto* label = child->GetComponent<LocalizedLabel>()) {
        label->SetName(name);
        return;
    }
    Text* text = child->GetComponent<Text>();
    if (!text) return;
    const Localization* localization = world.Service<Localization>();
    text->SetText(localization ? localization->Translate(name).value_or(std::string()) : std::string());
}

}  // namespace

void AbilitySlot::SetAbility(rw::Ability& ability) {
    World& world = GetWorld();
    ProgressStore* store = world.Service<ProgressStore>();
    const std::string key = ability.Key();
    Ability = ability;
    if (GameObject* cover = ChildObject(GetTransform(), 3)) cover->SetActive(!store || !store->Has(key));
    const int marker = store ? store->Get(key) : 0;
    auto* animation = GetComponent<AnimationPlayer>();
    if (marker == 1) {
        // Seen from now on: the ability is marked new exactly once.
        if (animation) {
            store->Set(key, 2);
            animation->Play();
            if (GameObject* label = _textNew.Get()) label->SetActive(true);
        }
    } else {
        if (animation) animation->Stop();
        if (GameObject* label = _textNew.Get()) label->SetActive(false);
    }
    SetValues();
}

void AbilitySlot::SetValues() {
    const rw::Ability* ability = Ability.Get();
    if (!ability) return;
    const World& world = GetWorld();
    const Transform& row = GetTransform();
    if (GameObject* icon = ChildObject(row, 0)) {
        if (auto* image = icon->GetComponent<Image>()) image->sprite = ability->Icon;
    }
    const std::string prefix = "Ability_" + ability->Title;
    ShowPhrase(world, ChildObject(row, 1), prefix + "_Title");
    // An ability without a description tells what its upgrades do instead.
    const Localization* localization = world.Service<Localization>();
    const std::string description = prefix + "_Discription";
    const bool described = localization && localization->Find(description).has_value();
    ShowPhrase(world, ChildObject(row, 2), described ? description : prefix + "_Upgrade");
}

}  // namespace rw
