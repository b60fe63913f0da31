/*
 * Assembles three ability prototypes from tuning: a satellite set off from its centre, a shield
 * coloured by charge count, and a spirit with the shot it fires. Each ability's Build function
 * creates the objects, hangs renderers, triggers and trails on them, fills in the ability
 * component and ends with the matching CheckPrototype, which throws TuningError before the
 * prototype is handed out. Those checks find objects by child position, so the order in which
 * children are created matters. The spirit's shot is a separate root object, built before the
 * ability that refers to it.
 */
#include "content/CompanionAbilities.hpp"

#include "combat/Projectile_1.hpp"
#include "combat/Satellite.hpp"
#include "combat/Shield.hpp"
#include "combat/Spirit.hpp"
#include "content/AbilityPrototypes.hpp"
#include "content/Art.hpp"
#include "content/Layers.hpp"
#include "platform/anim/AnimationClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include <string>

namespace rw::content {
namespace {

// Over the mage and the enemies: companions hover round the mage.
// Over the enemies, under the mage they circle.
constexpr int kCompanionOrder = 9;
// Higher orders draw on top: the shield at 12 covers companions at 9, shots at 20 cover both, and
// hit sparks at 21 lie over the shot.
constexpr int kShieldOrder = 12;
constexpr int kShotOrder = 20;
constexpr int kShotEffectOrder = 21;
constexpr Color kSatelliteGlow{0.62f, 0.52f, 1.0f, 0.85f};

/// Loops the frames of `renderer`'s sprite at the sprite's own rate.
void AnimateFrames(GameObject& object, SpriteRenderer& renderer) {
    const SpritePtr& sprite = renderer.sprite;
    const int frames = sprite ? static_cast<int>(sprite->frames.size()) : 0;
    // A missing or single-frame sprite has nothing to loop, so no clip is made.
    if (frames < 2) return;
    // A sprite without a positive rate falls back to 8 frames a second. Four frames then give a
    // step of 0.125 s, keys at 0, 0.125, 0.25 and 0.375, and a clip of 0.5 s, so the last frame is
    // held as long as the others before the loop restarts.
    const float step = 1 / (sprite->framesPerSecond > 0 ? sprite->framesPerSecond : 8.0f);
    AnimationClip clip("Frames", static_cast<float>(frames) * step, WrapMode::Loop);
    std::vector<Keyframe> keys;
    for (int f = 0; f < frames; ++f) keys.push_back({static_cast<float>(f) * step, static_cast<float>(f)});
    // Constant interpolation jumps from one whole frame number to the next; blending would pass
    // through values between them.
    clip.AddCurve(AnimationCurve(std::move(keys),
                                 IntFieldSetter(Ref<SpriteRenderer>(renderer), &SpriteRenderer::frame),
                                 Interpolation::Constant));
    PlayWhenShown(object, std::move(clip));
}

/// A looping trail of soft motes on a child of `owner`.
ParticleSystem& AddTrail(World& world, GameObject& owner, Color colour, float rate, float size,
                         SimulationSpace space) {
    GameObject& trail = world.CreatePrototype("Trail", &owner.GetTransform());
    return trail.AddComponent<ParticleSystem>([&](ParticleSystem& p) {
        p.duration = 1;
        p.looping = true;
        p.rateOverTime = rate;
        p.shape = EmitterShape::Point;
        p.startSpeedMin = 0.05f;
        p.startSpeedMax = 0.25f;
        p.startLifetimeMin = 0.25f;
        p.startLifetimeMax = 0.5f;
        p.startSizeMin = size * 0.6f;
        p.startSizeMax = size;
        p.startColor = colour;
        p.endColor = colour.WithAlpha(0);
        p.endSizeFactor = 0.4f;
        // The cap leaves headroom: motes live 0.5 s at most, so a rate of 36 keeps about 18 alive
        // against a cap of 44.
        p.maxParticles = static_cast<int>(rate) + 8;
        p.simulationSpace = space;
        p.sprite = RequireSprite(world, "puff");
        // This order, 8, suits a companion's trail. An owner drawn at another order changes it
        // through the returned reference, as the spirit shot does.
        p.sortingOrder = kCompanionOrder - 1;
    });
}

// ---- Satellite ----------------------------------------------------------------------------

Ref<Satellite> BuildSatellite(World& world, const TuningNode& node) {
    // Two sizes are read from this node: `radius` is how far the orb stands from the centre,
    // `hitRadius` the size of its trigger.
    const float radius = Positive(node, "radius");
    GameObject& ability = world.CreatePrototype(Ability::PrototypeName("Satellite"));
    ability.SetLayer(kProjectileLayer);
    // A body of its own: the satellites' contacts come to this ability rather than to the mage's
    // body, and a kinematic body just follows the mage round.
    AddKinematicBody(ability);

    // The orb must be the ability's first child and its trail the orb's first child, because
    // CheckPrototype looks for them at index 0. Put any further children after them.
    GameObject& orb = world.CreatePrototype("Satellite", &ability.GetTransform());
    orb.SetLayer(kProjectileLayer);  // touches enemies only, like every shot
    orb.GetTransform().SetLocalPosition({0, radius, 0});
    AddTrigger(orb, Positive(node, "hitRadius"));
    SpriteRenderer& renderer = orb.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "satellite");
        r.sortingOrder = kCompanionOrder;
    });
    AnimateFrames(orb, renderer);
    // Its space becomes the mage's when the ability is picked.
    AddTrail(world, orb, kSatelliteGlow, 36, 0.22f, SimulationSpace::World);

    Satellite& satellite = ability.AddComponent<Satellite>([&](Satellite& s) {
        Entitle(s, "Satellite", world, "icon_satellite");
        s.rotationalSpeed = Finite(node, "rotationalSpeed");
        s.damage = Positive(node, "damage");
    });
    CheckPrototype(satellite);
    return satellite;
}

// ---- Shield -------------------------------------------------------------------------------

/// The colours keyed "0", "1", ... by charge count, up to the first count without one.
std::vector<Color> ReadChargeColors(const TuningNode& node) {
    const TuningNode colours = node.Child("chargeColors");
    std::vector<Color> list;
    // The list's size doubles as the next key to look for, so a gap ends the reading: keys "0",
    // "1" and "3" give two colours and "3" is ignored. CheckPrototype then rejects a list that
    // came out too short.
    while (colours.Has(std::to_string(list.size())))
        list.push_back(colours.Colour(std::to_string(list.size())));
    return list;
}

// maxCharge is not read from tuning, so CheckPrototype measures the colour list against the value
// the Shield component itself starts with.
Ref<Shield> BuildShield(World& world, const TuningNode& node) {
    GameObject& ability = world.CreatePrototype(Ability::PrototypeName("Shield"));
    ability.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "shield_bubble");
        r.color = Color::Clear();  // the shield colours itself from its first frame on
        r.sortingOrder = kShieldOrder;
    });
    Shield& shield = ability.AddComponent<Shield>([&](Shield& s) {
        Entitle(s, "Shield", world, "icon_shield");
        s.recharge = Positive(node, "recharge");
        s.chargeColors = ReadChargeColors(node);
    });
    CheckPrototype(shield);
    return shield;
}

// ---- Spirit -------------------------------------------------------------------------------

std::vector<SpiritPositions> ReadLayouts(const TuningNode& node) {
    // The order of the layouts carries meaning: the entry at index n - 1 is checked as the layout
    // for n spirits.
    std::vector<SpiritPositions> layouts;
    for (const TuningNode& layout : node.List("spiritPositions")) {
        const std::vector<float> numbers = layout.Floats("positions");
        // An odd count has to stop here, since the loop below reads numbers[i + 1] and would run
        // past the end. The list 0, 1, 0.5, -0.5 becomes the places (0, 1) and (0.5, -0.5).
        if (numbers.size() % 2 != 0) throw TuningError(layout.Where("positions") + ": expected x, y pairs");
        SpiritPositions places;
        for (std::size_t i = 0; i < numbers.size(); i += 2)
            places.positions.emplace_back(numbers[i], numbers[i + 1]);
        layouts.push_back(std::move(places));
    }
    return layouts;
}

/// The spirits' shot: flies along its up direction and bursts on the first enemy it hits.
GameObject& BuildSpiritShot(World& world, const TuningNode& node, AudioSource& shotAudio) {
    // Tints the trail and the hit sparks; the shot's own sprite keeps its drawn colours.
    const Color colour = node.Colour("colour");
    GameObject& shot = world.CreatePrototype("SpiritShot");
    shot.SetLayer(kProjectileLayer);
    AddKinematicBody(shot);
    AddTrigger(shot, Positive(node, "radius"));
    SpriteRenderer& renderer = shot.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "spirit_shot");
        r.sortingOrder = kShotOrder;
    });
    AnimateFrames(shot, renderer);
    ParticleSystem& trail = AddTrail(world, shot, colour, 40, 0.12f, SimulationSpace::World);
    // AddTrail sorts for companions; 19 puts this trail just under the shot and still over the
    // shield.
    trail.sortingOrder = kShotOrder - 1;

    GameObject& hit = world.CreatePrototype("Hit", &shot.GetTransform());
    ParticleSystem& burst = hit.AddComponent<ParticleSystem>([&](ParticleSystem& p) {
        // Slightly longer than the longest spark life of 0.5 s.
        p.duration = 0.6f;
        p.looping = false;
        p.playOnEnable = false;  // plays when the shot ends on an enemy
        p.rateOverTime = 0;
        p.bursts = {{0, 8}};
        p.shape = EmitterShape::Circle;
        p.shapeRadius = 0.1f;
        p.startSpeedMin = 1.0f;
        p.startSpeedMax = 2.2f;
        p.startLifetimeMin = 0.25f;
        p.startLifetimeMax = 0.5f;
        p.startSizeMin = 0.1f;
        p.startSizeMax = 0.2f;
        p.startColor = colour;
        p.endColor = colour.WithAlpha(0);
        p.endSizeFactor = 0.3f;
        p.maxParticles = 8;
        p.simulationSpace = SimulationSpace::World;
        p.sprite = RequireSprite(world, "spark");
        p.sortingOrder = kShotEffectOrder;
    });

    // Added last because it refers to the trail and the burst, which must exist by then.
    shot.AddComponent<Projectile_1>([&](Projectile_1& p) {
        p.speed = Positive(node, "speed");
        p.delayedDestruction = Positive(node, "lifetime");
        p.effectTrail = trail;
        p.effect = burst;
        p.audioSourceTemplate = shotAudio;
        p.spawnSound = FindSound(world, "SpiritShot");
        p.attackSound = FindSound(world, "Hit");
    });
    return shot;
}

Ref<Spirit> BuildSpirit(World& world, const TuningNode& node, AudioSource& shotAudio) {
    GameObject& shot = BuildSpiritShot(world, node.Child("shot"), shotAudio);
    // Read before the ability object is created, so a malformed layout throws first.
    std::vector<SpiritPositions> layouts = ReadLayouts(node);

    GameObject& ability = world.CreatePrototype(Ability::PrototypeName("Spirit"));
    // Just one spirit is built, whatever the number of layouts; it must stay the first child,
    // which CheckPrototype asks for.
    GameObject& wisp = world.CreatePrototype("Spirit", &ability.GetTransform());
    SpriteRenderer& renderer = wisp.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "spirit");
        r.sortingOrder = kCompanionOrder;
    });
    AnimateFrames(wisp, renderer);
    AddTrail(world, wisp, Color{0.36f, 0.94f, 0.75f, 0.7f}, 10, 0.14f, SimulationSpace::World);

    Spirit& spirit = ability.AddComponent<Spirit>([&](Spirit& s) {
        Entitle(s, "Spirit", world, "icon_spirit");
        s.rateOfFire = Positive(node, "rateOfFire");
        s.damage = Positive(node, "damage");
        s.detectionRadius = Positive(node, "detectionRadius");
        s.projectile = shot;
        s.spiritPositions = std::move(layouts);
    });
    // Runs after the layouts were moved into the component, so it reads them there; the local list
    // must not be used any more.
    CheckPrototype(spirit);
    return spirit;
}

}  // namespace

std::vector<Ref<GameObject>> CompanionAbilities::All() const {
    // The list is written by hand: a new companion has to be added here as well as in
    // BuildCompanionAbilities.
    return PrototypeObjects({satellite.Get(), shield.Get(), spirit.Get()});
}

void CheckPrototype(const Satellite& satellite) {
    const Transform& transform = satellite.GetTransform();
    // Must come before Child(0) is read below.
    if (transform.ChildCount() == 0)
        throw TuningError(Named(satellite, "Satellite") + ": has no satellite (its first child)");
    const Transform& first = transform.Child(0);
    // The negated comparison also rejects a NaN height, which `<= 0` would let through.
    if (!(first.LocalPosition().y > 0)) {
        throw TuningError(Named(satellite, "Satellite") +
                          ": its first satellite must stand above the centre (local y > 0)");
    }
    // The trail from AddTrail meets this, as long as it stays the orb's first child.
    if (first.ChildCount() == 0 || !first.Child(0).Object().GetComponent<ParticleSystem>()) {
        throw TuningError(Named(satellite, "Satellite") +
                          ": its first satellite has no particle effect on its first child");
    }
    if (!satellite.GetComponent<Rigidbody>()) {
        throw TuningError(Named(satellite, "Satellite") +
                          ": has no body of its own to take the satellites' contacts");
    }
}

void CheckPrototype(const Shield& shield) {
    // The first evolution holds one charge more than the shield starts with.
    const std::size_t needed = static_cast<std::size_t>(shield.maxCharge) + 2;
    // With a maxCharge of 1, `needed` is 3: colours for 0, 1 and 2 charges. Extra colours are
    // accepted.
    if (shield.chargeColors.size() < needed) {
        throw TuningError(Named(shield, "Shield") + ": chargeColors holds " +
                          std::to_string(shield.chargeColors.size()) + " colours; it needs " +
                          std::to_string(needed) + ", one for every charge count from 0 to " +
                          std::to_string(needed - 1));
    }
    if (!shield.GetComponent<SpriteRenderer>())
        throw TuningError(Named(shield, "Shield") + ": has no sprite of its own");
}

void CheckPrototype(const Spirit& spirit) {
    if (spirit.GetTransform().ChildCount() == 0)
        throw TuningError(Named(spirit, "Spirit") + ": has no spirit (its first child)");
    // An empty reference and an object without a Projectile give the same message.
    const GameObject* shot = spirit.projectile.Get();
    if (!shot || !shot->GetComponent<Projectile>()) {
        throw TuningError(Named(spirit, "Spirit") + ": its projectile prototype carries no Projectile");
    }
    // Walks every spirit count up to kMostSpirits. For n = 3 the list must have an entry at index
    // 2 holding at least three places; spare places and spare layouts pass. The size test comes
    // first, which keeps the index n - 1 in range.
    for (std::size_t n = 1; n <= static_cast<std::size_t>(kMostSpirits); ++n) {
        if (spirit.spiritPositions.size() < n) {
            throw TuningError(Named(spirit, "Spirit") + ": spiritPositions has no layout for " +
                              std::to_string(n) + " spirits (" + std::to_string(kMostSpirits) +
                              " layouts are needed)");
        }
        if (spirit.spiritPositions[n - 1].positions.size() < n) {
            throw TuningError(Named(spirit, "Spirit") + ": the layout for " + std::to_string(n) +
                              " spirits holds only " +
                              std::to_string(spirit.spiritPositions[n - 1].positions.size()) + " places");
        }
    }
}

CompanionAbilities BuildCompanionAbilities(World& world, const TuningNode& tuning) {
    // Created ahead of the abilities because the spirit's shot takes it as its audio template; the
    // satellite and the shield do not use it.
    AudioSource& shotAudio = CreateShotAudio(world, "CompanionAudio");
    CompanionAbilities abilities;
    abilities.satellite = BuildSatellite(world, tuning.Child("Satellite"));
    abilities.shield = BuildShield(world, tuning.Child("Shield"));
    abilities.spirit = BuildSpirit(world, tuning.Child("Spirit"), shotAudio);
    return abilities;
}

CompanionAbilities BuildCompanionAbilities(World& world, const std::filesystem::path& tuningFolder) {
    // The file is loaded before the other overload starts, so if loading throws, no prototype has
    // been created yet.
    return BuildCompanionAbilities(world, TuningFile::Load(tuningFolder / "companions.json"));
}

}  // namespace rw::content
