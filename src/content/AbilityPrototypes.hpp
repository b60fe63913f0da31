// AbilityPrototypes: what the builders of the ability prototypes share — the checks on the tuning
// numbers they read (TuningChecks), how a prototype is titled and named in messages, the kinematic trigger
// body of shots and zones, and the sound sources of abilities and of their shots. Used by the companion,
// sky-strike and beam-and-zone builders, the passives of the level-up pool and the mages' shots, so that
// every ability reads, names and sounds alike.
#pragma once

#include "content/Tuning.hpp"
#include "content/TuningChecks.hpp"
#include "platform/anim/AnimationClip.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rw {
class Ability;
class AudioSource;
class GameObject;
class Rigidbody;
class World;
}  // namespace rw

namespace rw::content {

/// "Shield 'Ability_Shield'": how messages name an ability prototype, whatever its Title says.
std::string Named(const Ability& ability, std::string_view kind);

/// The Title, the icon and whether the fifth pick evolves the ability rather than upgrading it.
void Entitle(Ability& ability, std::string_view title, const World& world, std::string_view icon,
             bool evolves = true);

/// The objects of `abilities`, in the order given; empty ones are left out.
std::vector<Ref<GameObject>> PrototypeObjects(std::initializer_list<const Ability*> abilities);

/// A kinematic body: the contacts of the object's colliders come to it rather than to a parent's
/// body, and it just follows wherever its parent goes.
Rigidbody& AddKinematicBody(GameObject& object);
/// A circle trigger of `radius`, `offset` from the object's centre.
void AddTrigger(GameObject& object, float radius, Vec2 offset = {0, 0});

/// Plays `clip` from each time the object is shown: a clone's animation starts as it appears.
void PlayWhenShown(GameObject& object, AnimationClip clip);

/// The ability's own player of `sound` (a strike, a roar), in the effects group.
AudioSource& AddAbilitySound(const World& world, GameObject& object, std::string_view sound,
                             bool loop = false);
/// The prototype of the silent source a family of shots copies to play its sounds.
AudioSource& CreateShotAudio(World& world, std::string name);

}  // namespace rw::content
