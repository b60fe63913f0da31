/*
 * Helpers that name ability prototypes and fit them with bodies, triggers, animations and sounds.
 * They work on what the caller passes in and keep no state between calls.
 */
#include "content/AbilityPrototypes.hpp"

#include "content/Art.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "progression/Ability.hpp"

#include <cmath>

namespace rw::content {

std::string Named(const Ability& ability, std::string_view kind) {
    return std::string(kind) + " '" + ability.Object().Name() + "'";
}

void Entitle(Ability& ability, std::string_view title, const World& world, std::string_view icon,
             bool evolves) {
    // Copied into the ability's own string, so the caller's view need not outlive the call.
    ability.Title = std::string(title);
    ability.Icon = RequireSprite(world, icon);
    ability.EvolutionB = evolves;
}

std::vector<Ref<GameObject>> PrototypeObjects(std::initializer_list<const Ability*> abilities) {
    std::vector<Ref<GameObject>> objects;
    for (const Ability* ability : abilities) {
        // A skipped null closes the gap: {a, null, b} gives two entries, so positions need not
        // match the arguments.
        if (ability) objects.emplace_back(ability->Object());
    }
    return objects;
}

Rigidbody& AddKinematicBody(GameObject& object) {
    return object.AddComponent<Rigidbody>([](Rigidbody& body) { body.SetType(BodyType::Kinematic); });
}

void AddTrigger(GameObject& object, float radius, Vec2 offset) {
    // The callback refers to this function's parameters, so it must run before AddTrigger returns.
    object.AddComponent<CircleCollider>([&](CircleCollider& c) {
        c.SetRadius(radius);
        c.SetOffset(offset);
        c.SetTrigger(true);
    });
}

void PlayWhenShown(GameObject& object, AnimationClip clip) {
    object.AddComponent<AnimationPlayer>([&](AnimationPlayer& p) {
        p.playOnEnable = true;
        // The clip is moved out, so the callback can fill only one player.
        p.AddClip(std::move(clip));
    });
}

AudioSource& AddAbilitySound(const World& world, GameObject& object, std::string_view sound, bool loop) {
    return object.AddComponent<AudioSource>([&](AudioSource& a) {
        a.clip = FindSound(world, sound);
        a.loop = loop;
        a.group = AudioGroup::Vfx;
    });
}

AudioSource& CreateShotAudio(World& world, std::string name) {
    // No clip is set here, unlike in AddAbilitySound.
    GameObject& audio = world.CreatePrototype(std::move(name));
    return audio.AddComponent<AudioSource>([](AudioSource& a) { a.group = AudioGroup::Vfx; });
}

}  // namespace rw::content
