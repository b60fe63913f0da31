// PauseBuild: the pause panel's view of the run's build — each ability taken, with its icon and
// level (evolved ones marked), and the mage's figures that the passives change: health, speed,
// the damage modifier, the time between shots and the pick-up reach. It refreshes whenever the
// panel is shown (the pause behaviour shows it), so what it says is the build of that moment.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "run/LocalizedToken.hpp"

#include <vector>

namespace rw {

class Ability;
class GameObject;
class Image;
class Player;
class RectTransform;
class Text;

class PauseBuild : public Behaviour {
public:
    /// One place in the list of abilities.
    struct Slot {
        Ref<GameObject> root;  // shown exactly when an ability fills it
        Ref<Image> icon;
        Ref<Text> level;              // the level; empty for an evolved ability
        Ref<GameObject> evolvedMark;  // shown for an evolved ability
    };

    // ---- Scene values ------------------------------------------------------------------
    std::vector<Slot> _slots;
    LocalizedToken _health;    // token "value": "80/100"
    LocalizedToken _speed;     // token "value"
    LocalizedToken _damage;    // token "value": the damage modifier, "×1.2"
    LocalizedToken _interval;  // token "value": seconds between shots
    LocalizedToken _reach;     // token "value": pick-up reach in world units
    /// Shown when no ability has been taken yet.
    Ref<GameObject> _empty;
    /// The panel's card, `_cardHeight` tall with every row of slots; each row left empty
    /// (beyond the first) takes `_rowHeight` out of it, so no gap stands for a missing row.
    Ref<RectTransform> _card;
    float _cardHeight = 0;
    float _rowHeight = 0;

    void OnEnable() override;

    /// Fills the slots and figures from the run as it is now.
    void Refresh();

    /// Whether an ability in play has evolved: only its evolution takes an evolvable ability
    /// out of the level-up pool while it is at level 4.
    /// `pool` is the level-up panel's pool (null: no panel, nothing counts as evolved).
    static bool Evolved(const Ability& ability, const std::vector<Ref<Ability>>* pool);
};

}  // namespace rw
