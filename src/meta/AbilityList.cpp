/*
 * Rebuilds the visible collection at each showing: sorts the abilities by translated title, adds
 * rows until there are enough, fills them, then moves unlocked rows ahead of locked ones. Sorting
 * comes before filling because row i takes ability i, and filling before the regrouping because
 * HasAbility reads the ability from the row.
 */
#include "meta/AbilityList.hpp"

#include "meta/AbilitySlot.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/ProgressStore.hpp"
#include "progression/Ability.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace rw {

// Only the key's presence counts, so the stored values 1 (new) and 2 (seen) both mean unlocked;
// without an ability or a store the row counts as locked.
bool AbilityList::HasAbility(const AbilitySlot& abilitySlot) const {
    const Ability* ability = abilitySlot.Ability.Get();
    const ProgressStore* store = GetWorld().Service<ProgressStore>();
    return ability && store && store->Has(ability->Key());
}

std::string AbilityList::GetTitle(const Ability& ability) const {
    const Localization* localization = GetWorld().Service<Localization>();
    if (!localization) return {};
    return localization->Translate("Ability_" + ability.Title + "_Title").value_or(std::string());
}

std::string AbilityList::GetTitle(const AbilitySlot& abilitySlot) const {
    const Ability* ability = abilitySlot.Ability.Get();
    return ability ? GetTitle(*ability) : std::string();
}

void AbilityList::OnEnable() {
    World& world = GetWorld();
    // Titles once each, then a stable sort by the current language's collation.
    std::vector<std::pair<std::string, Ref<Ability>>> titled;
    titled.reserve(_abilities.size());
    for (const Ref<Ability>& ability : _abilities) {
        const Ability* a = ability.Get();
        titled.emplace_back(a ? GetTitle(*a) : std::string(), ability);
    }
    if (const Localization* localization = world.Service<Localization>()) {
        std::stable_sort(titled.begin(), titled.end(),
                         [&](const auto& a, const auto& b) { return localization->Less(a.first, b.first); });
    }
    // The sorted order replaces the list's own, so equal titles keep their order from the previous
    // showing.
    for (std::size_t i = 0; i < titled.size(); ++i) _abilities[i] = titled[i].second;

    // The first row is the template of the others.
    Transform& list = GetTransform();
    if (list.ChildCount() > 0) {
        const GameObject& first = list.Child(0).Object();
        while (static_cast<std::size_t>(list.ChildCount()) < _abilities.size())
            world.Instantiate(first, &list);
    }
    // Collected up front, since the regrouping below reorders the list's children.
    std::vector<AbilitySlot*> rows;
    for (Transform* child : list.Children()) {
        if (!child->Object().ActiveInHierarchy()) continue;
        if (auto* row = child->Object().GetComponent<AbilitySlot>()) rows.push_back(row);
    }
    for (std::size_t i = 0; i < _abilities.size() && i < rows.size(); ++i) {
        if (Ability* ability = _abilities[i].Get()) rows[i]->SetAbility(*ability);
    }
    // Unlocked rows to the front in visiting order, locked ones to the back: each group
    // keeps its title order.
    int place = 0;
    // With rows A B C D and only B and D unlocked: A goes last (B C D A), B takes 0, C goes last
    // (B D A C) and D takes 1, which leaves B D A C.
    for (AbilitySlot* row : rows) {
        if (HasAbility(*row)) {
            row->GetTransform().SetSiblingIndex(place++);
        } else {
            row->GetTransform().SetAsLastSibling();
        }
    }
}

}  // namespace rw
