#include "app/ProgressionStateFields.hpp"

#include "platform/core/World.hpp"
#include "progression/Abilities.hpp"
#include "progression/Ability.hpp"
#include "progression/Experience.hpp"

namespace rw::app {

void AddProgressionStateFields(StateLine& line) {
    line.Add("run.progression", [](const World& world, StateValue& state) {
        const Experience* experience = world.FindObjectOfType<Experience>(true);
        if (!experience) return;
        StateValue& run = state.Group("run");
        run.Set("level", experience->_indexLevel);
        run.Set("maxLevel", experience->_maxLevel);
        run.Set("experience", experience->_experience);
        run.Set("requirement", experience->GetExperience());
    });
    line.Add("abilities", [](const World& world, StateValue& state) {
        if (!world.FindObjectOfType<Abilities>(true)) return;
        // The copies in play; hidden ones too, so a fallen mage's abilities stay listed.
        StateValue::Array abilities;
        for (const Ability* ability : world.FindObjectsOfType<Ability>(true)) {
            StateValue entry;
            entry.Set("title", ability->Title);
            entry.Set("level", ability->Level);
            abilities.push_back(std::move(entry));
        }
        state.Set("abilities", std::move(abilities));
    });
    line.Add("panels.progression", [](const World& world, StateValue& state) {
        const Abilities* panel = world.FindObjectOfType<Abilities>(true);
        if (!panel) return;
        StateValue& panels = state.Group("panels");
        panels.Set("levelUp", panel->Object().ActiveInHierarchy());
        panels.Set("evolution", panel->EvolutionPageShown());
        StateValue::Array offer;
        for (const Ability* ability : panel->Offer()) offer.emplace_back(ability->Title);
        state.Set("offer", std::move(offer));
    });
}

}  // namespace rw::app
