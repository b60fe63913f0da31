#include "progression/PauseBuild.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/RowLayout.hpp"
#include "platform/ui/Text.hpp"
#include "progression/Abilities.hpp"
#include "progression/Ability.hpp"
#include "run/Player.hpp"
#include "run/RunModifiers.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace rw {
namespace {

/// Rounded to `decimals` places for showing (the token prints the shortest form).
float Rounded(float value, int decimals) {
    const float scale = std::pow(10.0f, static_cast<float>(decimals));
    return std::round(value * scale) / scale;
}

/// The widest circle of the mage's side that pick-ups take for the mage: its own body, or the
/// magnet's reach (a child tagged "Player" as well).
float PickUpReach(const Player& mage) {
    float reach = 0;
    for (const CircleCollider* collider : mage.Object().GetComponentsInChildren<CircleCollider>(true)) {
        if (!collider->Object().CompareTag("Player")) continue;
        const Vec3 scale = collider->GetTransform().LossyScale();
        reach = std::max(reach, collider->Radius() * std::max(std::abs(scale.x), std::abs(scale.y)));
    }
    return reach;
}

}  // namespace

bool PauseBuild::Evolved(const Ability& ability, const std::vector<Ref<Ability>>* pool) {
    if (!ability.EvolutionB || ability.Level != 4 || !pool) return false;
    return std::none_of(pool->begin(), pool->end(),
                        [&](const Ref<Ability>& entry) { return entry.Get() == &ability; });
}

void PauseBuild::OnEnable() {
    Refresh();
}

void PauseBuild::Refresh() {
    const World& world = GetWorld();
    const Abilities* panel = world.FindObjectOfType<Abilities>(true);
    // The copies in play, hidden ones too, in the order they were taken.
    const std::vector<Ability*> taken = world.FindObjectsOfType<Ability>(true);
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Slot& slot = _slots[i];
        const Ability* ability = i < taken.size() ? taken[i] : nullptr;
        if (GameObject* root = slot.root.Get()) root->SetActive(ability != nullptr);
        if (!ability) continue;
        const bool evolved = Evolved(*ability, panel ? &panel->_abilities : nullptr);
        if (Image* icon = slot.icon.Get()) icon->sprite = ability->Icon;
        if (Text* level = slot.level.Get())
            level->SetText(evolved ? std::string() : std::to_string(ability->Level));
        if (GameObject* mark = slot.evolvedMark.Get()) mark->SetActive(evolved);
    }
    if (GameObject* empty = _empty.Get()) empty->SetActive(taken.empty());
    // Laid out at once, so the rows are centred on the panel's first frame.
    std::vector<const Transform*> rows, filled;
    for (const Slot& slot : _slots) {
        const GameObject* root = slot.root.Get();
        const Transform* row = root ? root->GetTransform().Parent() : nullptr;
        if (!row) continue;
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
            rows.push_back(row);
            if (RowLayout* layout = row->Object().GetComponent<RowLayout>()) layout->Arrange();
        }
        if (root->ActiveSelf() && std::find(filled.begin(), filled.end(), row) == filled.end())
            filled.push_back(row);
    }
    if (RectTransform* card = _card.Get()) {
        // An empty build shows its note in the first row's place.
        const std::size_t missing =
            rows.size() - std::min(rows.size(), std::max<std::size_t>(filled.size(), 1));
        card->sizeDelta.y = _cardHeight - _rowHeight * static_cast<float>(missing);
    }

    const GameObject* object = world.FindWithTag("Player");
    const Player* mage = object ? object->GetComponent<Player>() : nullptr;
    if (!mage) {
        // Looked for among hidden objects too: a fallen mage is hidden.
        const std::vector<Player*> players = world.FindObjectsOfType<Player>(true);
        mage = players.empty() ? nullptr : players.front();
    }
    if (!mage) return;
    const int health = static_cast<int>(std::ceil(std::max(mage->Value, 0.0f)));
    _health.SetValue(world,
                     std::to_string(health) + "/" + std::to_string(static_cast<int>(mage->_maxHealth)));
    _speed.SetValue(world, Rounded(mage->Speed, 1));
    _damage.SetValue(world, Rounded(RunModifiers::DamageModifier, 2));
    _interval.SetValue(world, Rounded(mage->_rateOfFire * RunModifiers::RechargeMultiplier, 2));
    _reach.SetValue(world, Rounded(PickUpReach(*mage), 1));
}

}  // namespace rw
