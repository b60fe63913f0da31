// Ability: the base of every ability the mage can pick at a level-up. Prototypes sit in the
// level-up panel's pool (Abilities); the first pick copies one as a child of the mage, later
// picks call Upgrade, and an evolvable ability's fifth pick calls Evolution with the chosen
// variant instead. Derived abilities override Upgrade (and, when evolvable, Evolution) and
// usually apply their first level in their own creation step.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

#include <cstdint>
#include <string>
#include <string_view>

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

    /// The name of the ability prototype titled `title` in the prototype library: how the
    /// command line's unlocking finds an ability by its Title.
    static std::string PrototypeName(std::string_view title) { return "Ability_" + std::string(title); }
    /// The stable identity of an ability prototype, derived from its asset name (the
    /// prototype's object name): the same number in every launch and on every machine.
    static std::int32_t IdentityOf(std::string_view assetName);
    /// The progress-store key that says this prototype is unlocked (its identity in decimal).
    /// Copies in play keep their prototype's name and so its key.
    std::string Key() const;
};

}  // namespace rw
