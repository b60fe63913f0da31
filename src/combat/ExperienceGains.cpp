/*
 * Each level, the first at creation included, adds 0.2 to the found Experience's Multiplier;
 * finding none changes nothing.
 */
#include "combat/ExperienceGains.hpp"

#include "platform/core/World.hpp"
#include "progression/Experience.hpp"

namespace rw {

void ExperienceGains::OnCreate() {
    Upgrade();
}

void ExperienceGains::Upgrade() {
    if (Experience* bar = GetWorld().FindObjectOfType<Experience>(true)) bar->Multiplier += kStep;
}

}  // namespace rw
