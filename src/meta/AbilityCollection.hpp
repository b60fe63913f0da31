// AbilityCollection: the menu's record of which abilities are unlocked, a singleton of the
// menu scene. A few default abilities are unlocked from the start; every newly unlocked map
// and every bought mage unlocks a further list. Unlocked abilities are the only ones a run
// offers at level-up, and their number sets the run's level cap "MaxLevel". It also drives the
// badge on the collection button and opens the collection panel (bound to that button).
//
// The unlock state lives in the progress store only; the collection keeps no copy of it.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

#include <string_view>
#include <vector>

namespace rw {

class Ability;
class GameObject;
class LocalizedLabel;
class Text;

class AbilityCollection : public Behaviour {
public:
    /// The placeholder of `_maxLevel`'s phrase that receives "MaxLevel".
    static constexpr std::string_view kMaxLevelToken = "maxLevel";

    // ---- Scene values ------------------------------------------------------------------
    /// The collection panel.
    Ref<GameObject> _panel;
    /// The collection list; its children are the rows.
    Ref<GameObject> _list;
    /// The number on the badge; the badge is its parent object, with an animation.
    Ref<Text> _indicator;
    /// Shows "MaxLevel" inside the panel's phrase (token kMaxLevelToken).
    Ref<LocalizedLabel> _maxLevel;
    /// Unlocked abilities, a slash, and the number of rows.
    Ref<Text> _quantity;
    /// Levels each unlocked ability adds to the cap; at least 1.
    int _abilityValue = 1;
    /// Unlocked from the start.
    std::vector<Ref<Ability>> _defaultAbilities;

    /// The live collection, or null outside the menu.
    static AbilityCollection* Instance() { return _instance.Get(); }

    /// Seeds the default abilities, recomputes the cap and sets the badge.
    void OnCreate() override;

    /// Unlocks `abilities` (a new map's or a bought mage's) and announces them.
    void NewAbility(const std::vector<Ref<Ability>>& abilities);
    /// Opens the collection panel.
    void Open();
    /// Shows the badge with the number of new abilities and plays its animation.
    void ShowIndicator();
    int GetAbilityValue() const { return _abilityValue; }

private:
    void UpdateMaxLevel();
    GameObject* Badge() const;

    static inline Ref<AbilityCollection> _instance;
};

}  // namespace rw
