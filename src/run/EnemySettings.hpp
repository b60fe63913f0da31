// EnemySettings: one enemy kind of a map, as the spawner reads it — its template, from when it
// comes, how many per wave and whether by day or by night. Filled by content from the tuning.
#pragma once

#include "platform/core/Handle.hpp"

namespace rw {

class GameObject;

struct EnemySettings {
    /// The enemy template of this kind; carries an Enemy or a variant.
    Ref<GameObject> Template;
    /// Run-clock minutes from which this kind spawns.
    float StartTime = 0;
    /// Enemies in this kind's first wave, before the map's multiplier.
    int StartQuantity = 0;
    /// Enemies added per wave this kind has already spawned.
    int Increase = 0;
    /// True: only in night phases; false: only in day phases.
    bool SpawnInNight = false;
    /// Not read by the game; kept so the tuning can number its kinds.
    int Index = 0;
};

}  // namespace rw
