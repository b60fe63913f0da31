// Ability: the base of every ability the mage can pick at a level-up. Prototypes sit in the
// level-up panel's pool (Abilities); the first pick copies one as a child of the mage, later
// picks call Upgrade, and an evolvable ability's fifth pick calls Evolution with the chosen
// variant instead. Derived abilities override Upgrade (and, when evolvable, Evolution) and
// usually apply their first level in their own creation step.
//
// A copy acquired while the mage lies hidden (a level-up during its death delay) is not created
// until the mage is shown again; the panel's later picks of it wait on the copy and are applied,
// in order, when it first runs, so they count exactly as picks made while the mage was alive.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class Ability : public Behaviour {
public:
    /// A pick may happen at most this many times per run.
    static constexpr int kMaxLevel = 5;

    // ---- Scene values ------------------------------------------------------------------
    /// The ability's identifier inside translation names ("Ability_" + Title + "_Title", ...).
    std::string Title;
    /// Picture of the ability on the level-up buttons.
    SpritePtr Icon;
    /// True: the fifth pick evolves the ability instead of taking a fifth upgrade.
    bool EvolutionB = false;

    // ---- State -------------------------------------------------------------------------
    /// Times picked in this run: 0 on a prototype, 1 to 5 on an ability in play.
    int Level = 0;

    /// One more level; the base does nothing.
    virtual void Upgrade() {}
    /// Evolution variant `indexEvolution` (0, 1, 2); the base does nothing.
    virtual void Evolution(int indexEvolution) { (void)indexEvolution; }

    /// The level-up panel's upgrade or evolution pick: Upgrade or Evolution now, or, before the
    /// copy's creation step has run, as soon as it first runs.
    void PickUpgrade();
    void PickEvolution(int indexEvolution);
    /// Applies the picks that waited for the creation step. An ability that needs a first-run
    /// step of its own calls this one first.
    void OnStart() override;

    /// The name of the ability prototype titled `title` in the prototype library: how the
    /// command line's unlocking finds an ability by its Title.
    static std::string PrototypeName(std::string_view title) { return "Ability_" + std::string(title); }
    /// The stable identity of an ability prototype, derived from its asset name (the
    /// prototype's object name): the same number in every launch and on every machine.
    static std::int32_t IdentityOf(std::string_view assetName);
    /// The progress-store key that says this prototype is unlocked (its identity in decimal).
    /// Copies in play keep their prototype's name and so its key.
    std::string Key() const;

private:
    static constexpr int kUpgradePick = -1;
    /// Picks made before the creation step: kUpgradePick or an evolution variant, in order.
    std::vector<int> _waitingPicks;
};

}  // namespace rw
