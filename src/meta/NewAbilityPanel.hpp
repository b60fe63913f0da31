// NewAbilityPanel: the panel that pops up when abilities are unlocked — by a newly unlocked map
// or a bought mage — showing them with the level cap before and after. A singleton of the
// menu scene. Its animator plays the opening on the trigger "Open" and the closing on "Close";
// the scene's closing animation calls TurnOnButton, ShowIndicator and TurnOffButton, so the
// collection button lights up above the fading panel and its badge pops.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

#include <vector>

namespace rw {

class Ability;
class AbilitySlot;
class Animator;
class GameObject;
class Text;

class NewAbilityPanel : public Behaviour {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// The button that opens the collection.
    Ref<GameObject> _abilitiesButton;
    /// The level cap before and after the unlock.
    Ref<Text> _oldMaxLevel;
    Ref<Text> _newMaxLevel;
    /// The rows that show the new abilities; at least as many as the longest unlock list.
    std::vector<Ref<AbilitySlot>> _abilitySlots;

    /// The live panel, or null outside the menu.
    static NewAbilityPanel* Instance() { return _instance.Get(); }

    /// Publishes the panel and takes its own animator.
    void OnCreate() override;

    /// Opens the panel for `abilities`; reads "MaxLevel" before the unlock changes it.
    void NewAbility(const std::vector<Ref<Ability>>& abilities);
    /// Starts the closing animation (bound to the panel's close button).
    void Close();
    /// The badge of the collection button shows the new count.
    void ShowIndicator();
    /// Draws the collection button above its siblings / beneath them again.
    void TurnOnButton();
    void TurnOffButton();

    /// Between NewAbility and Close (for the state line and tools).
    bool IsOpen() const { return _open; }

private:
    Ref<Animator> _animator;
    bool _open = false;
    static inline Ref<NewAbilityPanel> _instance;
};

}  // namespace rw
