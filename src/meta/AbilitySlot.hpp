// AbilitySlot: one row showing an ability — in the collection list (with its lock cover and
// the marker of an ability unlocked since the list last showed it) and in the new-ability panel.
// Its children by position: 0 the icon (an image), 1 the title and 2 the description (texts,
// each with a LocalizedLabel when the row follows language changes), 3 the lock cover. A row
// may carry an animation, which plays while the row is marked new.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class Ability;
class GameObject;

class AbilitySlot : public Behaviour {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// The ability shown in the row.
    Ref<rw::Ability> Ability;
    /// The "new" label.
    Ref<GameObject> _textNew;

    /// Fills a row of the collection list, with its lock cover and new marker. The first
    /// showing after an unlock marks the ability seen.
    void SetAbility(rw::Ability& ability);
    /// Fills the icon, title and description of the row's ability.
    void SetValues();
};

}  // namespace rw
