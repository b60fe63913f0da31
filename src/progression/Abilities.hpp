// Abilities: the level-up panel, one per map scene, hidden until Experience shows it. Each
// showing stops the run and offers up to three different abilities from the pool of unlocked
// ones on the choice page (buttons Choice0..Choice2 call ChooseTheAbility); an owned evolvable
// ability at level 4 turns to the evolution page (buttons Evolution0..Evolution2 call
// Evolution). A pick closes the panel: the run resumes, the mage gets a second of
// invulnerability, and a pending level-up opens a fresh offer at once.
//
// Children of each choice button, by position: 0 an image (the icon), 1 a text (the name), 2 a
// text (description, upgrade or evolution text), 3 a text with a LocalizedLabel whose phrase
// holds the {level} token (the level after this pick). Evolution buttons: 0 an image, 1 a text.
// The evolution page's first child carries the page's title text.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "run/LocalizedToken.hpp"
#include "run/RunHold.hpp"

#include <string_view>
#include <vector>

namespace rw {

class Ability;
class Animator;
class Player;
class Transform;

class Abilities : public Behaviour, public RunHold {
public:
    /// Green text of the choice buttons.
    static constexpr std::string_view kGreenOpen = "<color=#4CFF4C>";
    static constexpr std::string_view kGreenClose = "</color>";
    /// The token of choice-button child 3's phrase.
    static constexpr std::string_view kLevelToken = "level";
    /// Number of choice buttons, and of offered abilities when the pool allows.
    static constexpr int kOfferSize = 3;

    // ---- Scene values ------------------------------------------------------------------
    /// The pool: prototypes at scene start; filtered by unlock state at the first showing, then
    /// entries are replaced by the copies in play and removed when used up.
    std::vector<Ref<Ability>> _abilities;
    /// The three choice buttons, children of the choice page, in the order Choice0..Choice2.
    std::vector<Ref<Transform>> _abilityButtons;
    /// The evolution buttons, one per variant, children of the evolution page.
    std::vector<Ref<Transform>> _evolutionButtons;
    /// Shows "level/maximum" on the panel.
    LocalizedToken _levelToken;

    // ---- Taken by the panel ------------------------------------------------------------
    /// The mage, found when the panel first runs.
    Ref<Player> _player;
    /// The main camera's animator, taken at creation; may be absent.
    Ref<Animator> _animatorVignette;

    // ---- State -------------------------------------------------------------------------
    /// Pool positions of the offered abilities, button by button; -1 for a hidden button.
    std::vector<int> _indexAbilities = std::vector<int>(kOfferSize, -1);
    /// Showings of the panel in this run.
    int _level = 0;
    /// Pool position of the ability whose evolution page is shown.
    int _indexEvolution = 0;
    /// The pool has been filtered by unlock state.
    bool _cleaning = false;

    void OnCreate() override;
    void OnStart() override;
    /// Shown: stops the run, fills the offer.
    void OnEnable() override;

    /// Choice button `i`: acquires, upgrades or turns to the evolution page.
    void ChooseTheAbility(int i);
    /// Evolution button `i`: evolves the ability of the evolution page into variant `i`.
    void Evolution(int i);

    /// The abilities the choice page offers now, button by button; empty while it is not shown.
    std::vector<Ability*> Offer() const;
    /// The choice page / evolution page is shown (for the state line and the autopilot).
    bool ChoicePageShown() const;
    bool EvolutionPageShown() const;
    /// Shown: the run waits for a pick.
    bool HoldsRun() const override { return Object().ActiveInHierarchy(); }

private:
    void Filter();
    void DrawOffer();
    void ShowButton(int i, const Ability& ability);
    void ShowEvolutionPage(int index);
    void Close();
    Ability* PoolEntry(int position) const;
    void FindPlayer();
};

}  // namespace rw
