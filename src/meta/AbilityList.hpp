// AbilityList: the list of every ability in the collection panel, on the list object whose
// children are the rows. Each time it is shown it sorts the abilities by their titles in the
// current language, fills the rows, and puts the unlocked abilities first, each group in title
// order. The rows are copies of the first child, made when there are fewer rows than abilities.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

#include <string>
#include <vector>

namespace rw {

class Ability;
class AbilitySlot;

class AbilityList : public Behaviour {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// Every ability of the collection; replaced by its sorted copy at each showing.
    std::vector<Ref<Ability>> _abilities;

    /// Sorts, fills and orders the rows.
    void OnEnable() override;

    /// Whether the key of the slot's ability is present.
    bool HasAbility(const AbilitySlot& abilitySlot) const;
    /// The title phrase of the ability in the current language ("" without a translation).
    std::string GetTitle(const Ability& ability) const;
    std::string GetTitle(const AbilitySlot& abilitySlot) const;
};

}  // namespace rw
