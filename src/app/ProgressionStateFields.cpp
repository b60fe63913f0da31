/*
 * Registers three callbacks that report the level and experience, the abilities in play, and the
 * level-up panel with its offer. Each finds its own scene object and adds nothing when that is
 * missing, so no scene name is tested. Evolution is not read from a flag but worked out from an
 * ability's level and its absence from the panel's pool.
 */
#include "app/ProgressionStateFields.hpp"

#include "platform/core/World.hpp"
#include "progression/Abilities.hpp"
#include "progression/Ability.hpp"
#include "progression/Experience.hpp"

namespace rw::app {
namespace {

// Compares addresses, not titles, so a different ability object with the same title does not count
// as being in the pool.
bool InPool(const Abilities& panel, const Ability& ability) {
    for (const Ref<Ability>& entry : panel._abilities) {
        if (entry.Get() == &ability) return true;
    }
    return false;
}

}  // namespace

void AddProgressionStateFields(StateLine& line) {
    line.Add("run.progression", [](const World& world, StateValue& state) {
        const Experience* experience = world.FindObjectOfType<Experience>(true);
        if (!experience) return;
        StateValue& run = state.Group("run");
        // The raw index, one below the level the run summary prints: 4 here is level 5 there.
        run.Set("level", experience->_indexLevel);
        run.Set("maxLevel", experience->_maxLevel);
        run.Set("experience", experience->_experience);
        run.Set("requirement", experience->GetExperience());
    });
    line.Add("abilities", [](const World& world, StateValue& state) {
        const Abilities* panel = world.FindObjectOfType<Abilities>(true);
        if (!panel) return;
        // The copies in play; hidden ones too, so a fallen mage's abilities stay listed.
        StateValue::Array abilities;
        int evolved = 0;
        for (const Ability* ability : world.FindObjectsOfType<Ability>(true)) {
            StateValue entry;
            entry.Set("title", ability->Title);
            entry.Set("level", ability->Level);
            // Only its evolution takes an evolvable ability out of the pool at level 4.
            const bool hasEvolved = ability->EvolutionB && ability->Level == 4 && !InPool(*panel, *ability);
            // An evolvable ability at level 4 that is still in the pool reads false.
            entry.Set("evolved", hasEvolved);
            evolved += hasEvolved ? 1 : 0;
            abilities.push_back(std::move(entry));
        }
        state.Set("abilities", std::move(abilities));
        // A top-level count beside the list, not part of any entry.
        state.Set("evolved", evolved);
    });
    line.Add("panels.progression", [](const World& world, StateValue& state) {
        const Abilities* panel = world.FindObjectOfType<Abilities>(true);
        if (!panel) return;
        StateValue& panels = state.Group("panels");
        panels.Set("levelUp", panel->Object().ActiveInHierarchy());
        panels.Set("evolution", panel->EvolutionPageShown());
        StateValue::Array offer;
        for (const Ability* ability : panel->Offer()) offer.emplace_back(ability->Title);
        // Written whether or not the panel is showing, so read it together with "levelUp".
        state.Set("offer", std::move(offer));
    });
}

}  // namespace rw::app
