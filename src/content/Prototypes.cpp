/*
 * Builds the mage and shot prototypes that a run copies. BuildPrototypes makes one shared audio
 * source, then for each MageSettings the shot first and the mage second, because the mage's Player
 * holds a reference to its shot. BuildShot and BuildMage likewise create child objects and effects
 * before the component that refers to them. Tuning values flow one way, from the settings into
 * component fields. The health bar, the invulnerability ring and the bursts are set up here, but
 * nothing here calls on them to play.
 */
#include "content/Prototypes.hpp"

#include "combat/Projectile_1.hpp"
#include "combat/Projectile_2.hpp"
#include "combat/Projectile_4.hpp"
#include "combat/Projectile_5.hpp"
#include "combat/RemovalDelay.hpp"
#include "content/AbilityPrototypes.hpp"
#include "content/Art.hpp"
#include "content/Layers.hpp"
#include "effects/Direction.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "run/Health.hpp"
#include "run/Player.hpp"

namespace rw::content {
namespace {

// The gaps between the orders leave room for parts just above or below their group: the arrow
// draws at 8 and the ring at 9, both under the mage at 10, a shot's trail at 19 under the shot at
// 20, and a bar's fill at 31 over its back at 30.
constexpr int kActorOrder = 10;
constexpr int kEffectOrder = 20;
constexpr int kBarOrder = 30;

/// A bar over an owner: the clip "Healthbar" runs from empty (start) to full (end).
Ref<AnimationPlayer> AddHealthbar(World& world, GameObject& owner, float y, Color fill) {
    GameObject& bar = world.CreatePrototype("Healthbar", &owner.GetTransform());
    bar.GetTransform().SetLocalPosition({0, y, 0});
    bar.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "bar_back");
        r.sortingOrder = kBarOrder;
    });
    GameObject& fillObject = world.CreatePrototype("Fill", &bar.GetTransform());
    constexpr float kWidth = 1.0f;  // the back is 18 px at 16 px per unit; the fill leaves a rim
    fillObject.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "pixel");
        r.color = fill;
        r.sortingOrder = kBarOrder + 1;
    });
    // The same scale the clip sets at share 1, so a bar whose clip has not been applied yet shows
    // full.
    fillObject.GetTransform().SetLocalScale({16 * kWidth, 1, 1});
    AnimationPlayer& player = bar.AddComponent<AnimationPlayer>();
    AnimationClip clip("Healthbar", 1);
    // The setter holds a Ref and does nothing once the fill is gone, so a clip that outlives the
    // object does not touch a dead transform.
    Ref<Transform> fillTransform = fillObject.GetTransform();
    clip.AddCurve(AnimationCurve({{0, 0}, {1, 1}}, [fillTransform](float share) {
        Transform* t = fillTransform.Get();
        if (!t) return;
        // Shrinks toward the left end so the bar empties from the right.
        t->SetLocalScale({16 * kWidth * share, 1, 1});
        // Scaling works about the centre, so the fill also moves left by half the width it lost.
        // At share 0.25 it is 0.25 wide and centred at -0.375, which puts its left end at -0.5,
        // the same place as when full.
        t->SetLocalPosition({-kWidth * (1 - share) * 0.5f, 0, -0.01f});
    }));
    player.AddClip(std::move(clip));
    return player;
}

// Builds a one-shot burst on a child object of its own. `hidden` picks how it starts: true leaves
// the object inactive with playOnEnable set, so activating the object plays the burst; false
// leaves the object active and still until code plays the system through the returned Ref. A
// caller that picks the wrong one gets an effect that its trigger does not start.
Ref<ParticleSystem> AddBurst(World& world, GameObject& owner, std::string name, Color start, int count,
                             float speed, bool hidden) {
    GameObject& object = world.CreatePrototype(std::move(name), &owner.GetTransform());
    ParticleSystem& particles = object.AddComponent<ParticleSystem>([&](ParticleSystem& p) {
        p.duration = 0.8f;
        p.looping = false;
        p.playOnEnable = hidden;  // a hidden effect plays when it is shown
        p.rateOverTime = 0;
        p.bursts = {{0, count}};
        p.shape = EmitterShape::Circle;
        p.shapeRadius = 0.15f;
        // Particles set out at between half of `speed` and the whole of it; the death effect's 3.5
        // gives 1.75 to 3.5.
        p.startSpeedMin = speed * 0.5f;
        p.startSpeedMax = speed;
        p.startLifetimeMin = 0.35f;
        p.startLifetimeMax = 0.7f;
        p.startSizeMin = 0.12f;
        p.startSizeMax = 0.25f;
        p.startColor = start;
        p.endColor = start.WithAlpha(0);
        p.endSizeFactor = 0.3f;
        // The burst emits `count` particles at once, so a lower cap would cut it short.
        p.maxParticles = count;
        p.simulationSpace = SimulationSpace::World;
        p.sprite = RequireSprite(world, "spark");
        p.sortingOrder = kEffectOrder;
    });
    if (hidden) object.SetActive(false);
    return particles;
}

// Builds a two-state controller in which the bool "Run" alone moves between the states. Idle holds
// frame 0 and Run steps through frames 1 to 4, so a mage's sprite needs five frames in that order.
// `framesPerSecond` must be above zero because it is divided by; at 10, a step lasts 0.1 and the
// whole run loop 0.4.
AnimatorController MageAnimator(Ref<SpriteRenderer> renderer, float framesPerSecond) {
    AnimatorController controller;
    controller.AddBool("Run");
    AnimationClip idle("Idle", 1, WrapMode::Loop);
    idle.AddCurve(
        AnimationCurve({{0, 0}}, IntFieldSetter(renderer, &SpriteRenderer::frame), Interpolation::Constant));
    const float step = 1 / framesPerSecond;
    AnimationClip run("Run", 4 * step, WrapMode::Loop);
    // Constant interpolation holds each frame until the next key, as a frame number between two
    // keys has no meaning. The clip is four steps long though its last key is at three, which
    // gives frame 4 a full step before the loop starts again.
    run.AddCurve(AnimationCurve({{0, 1}, {step, 2}, {2 * step, 3}, {3 * step, 4}},
                                IntFieldSetter(renderer, &SpriteRenderer::frame), Interpolation::Constant));
    // AddState hands back the index that the transitions below are built from, so both states go
    // in first.
    const int idleState = controller.AddState("Idle", std::move(idle));
    const int runState = controller.AddState("Run", std::move(run));
    controller.AddTransition(idleState, runState).WhenBool("Run", true);
    controller.AddTransition(runState, idleState).WhenBool("Run", false);
    // Comes once the parameter, the states and the transitions are in place; new ones belong above
    // this line.
    controller.Resolve();
    return controller;
}

/// The ring round the mage that shows an invulnerability period (clip "Invulnerability").
void AddInvulnerabilityIndicator(World& world, GameObject& mage) {
    GameObject& ring = world.CreatePrototype("Invulnerability", &mage.GetTransform());
    ring.SetTag("Invulnerability");
    SpriteRenderer& renderer = ring.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "circle");
        // Alpha 0 keeps the ring unseen until the clip raises it. The clip's last key returns it
        // to 0, which hides the ring again without switching the object off.
        r.color = Color{0.55f, 0.85f, 1.0f, 0};
        r.sortingOrder = kActorOrder - 1;
    });
    ring.GetTransform().SetLocalScale({1.6f, 1.6f, 1});
    AnimationPlayer& player = ring.AddComponent<AnimationPlayer>();
    AnimationClip clip("Invulnerability", 1);
    Ref<SpriteRenderer> target = renderer;
    // Pulses while the period runs and fades out at its end.
    clip.AddCurve(
        AnimationCurve({{0, 0.55f}, {0.2f, 0.25f}, {0.4f, 0.55f}, {0.6f, 0.25f}, {0.8f, 0.45f}, {1, 0}},
                       [target](float alpha) {
                           // Writes alpha alone, so the tint given to the renderer stays as it is.
                           if (SpriteRenderer* r = target.Get()) r->color.a = alpha;
                       }));
    player.AddClip(std::move(clip));
}

/// The flash of a blast: one ring that swells to the blast's size and fades, where the shot burst.
Ref<ParticleSystem> AddBlastFlash(World& world, GameObject& shot, const BlastSettings& blast, Color colour) {
    GameObject& object = world.CreatePrototype("Blast", &shot.GetTransform());
    constexpr float kStartSize = 0.3f;
    ParticleSystem& flash = object.AddComponent<ParticleSystem>([&](ParticleSystem& p) {
        p.duration = 0.3f;
        p.looping = false;
        p.playOnEnable = false;
        p.rateOverTime = 0;
        p.bursts = {{0, 1}};
        p.shape = EmitterShape::Point;
        // One particle that does not move: the flash is made of its growth and fading alone.
        p.startSpeedMin = p.startSpeedMax = 0;
        p.startLifetimeMin = p.startLifetimeMax = 0.3f;
        p.startSizeMin = p.startSizeMax = kStartSize;
        p.startRotationMax = 360;
        // Worked back from the wanted end size, twice the blast's radius. A radius of 1.5 gives 3
        // / 0.3 = 10, and a particle of 0.3 grown tenfold measures 3. Changing kStartSize
        // therefore alters how the flash begins but not how large it ends.
        p.endSizeFactor = 2 * blast.radius / kStartSize;
        p.startColor = Color::White();
        p.endColor = colour.WithAlpha(0);
        p.maxParticles = 1;
        p.simulationSpace = SimulationSpace::World;
        p.sprite = RequireSprite(world, blast.sprite);
        p.sortingOrder = kEffectOrder;
    });
    return flash;
}

/// A piece of a split: a still root that goes when the piece is spent, and the piece on a child
/// set out `start` along the root's up. Pieces pierce: those that set out inside the enemy struck
/// hit it and still fly on to the enemies round it.
GameObject& BuildSplinter(World& world, const SplitSettings& split, std::size_t index,
                          AudioSource& shotAudio) {
    GameObject& root = world.CreatePrototype("Splinter_" + std::to_string(index));
    // The root's RemovalDelay and the piece's projectile take the same lifetime, so neither is set
    // to outlast the other.
    root.AddComponent<RemovalDelay>([&](RemovalDelay& d) { d._delayedDestruction = split.lifetime; });
    GameObject& piece = world.CreatePrototype("Piece", &root.GetTransform());
    piece.SetLayer(kProjectileLayer);
    // With the offset on the child, turning the root swings the starting point round with it: a
    // root turned 90 degrees anticlockwise starts its piece `start` to the left instead of above.
    piece.GetTransform().SetLocalPosition({0, split.start, 0});
    AddKinematicBody(piece);
    AddTrigger(piece, split.radius);
    piece.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, split.sprite);
        r.sortingOrder = kEffectOrder;
    });
    piece.AddComponent<Projectile_4>([&](Projectile_4& p) {
        p.speed = split.speed;
        p.damage = split.damage;
        p.delayedDestruction = split.lifetime;
        p.audioSourceTemplate = shotAudio;
    });
    return root;
}

/// The projectile of a mage's shot: plain, bursting or splitting, as its tuning says.
Projectile& AddShotProjectile(World& world, GameObject& bolt, const ShotSettings& shot, std::size_t index,
                              AudioSource& shotAudio) {
    // Blast is tested first, so a shot that has both settings bursts and its split is not read.
    // Fields common to the three kinds, such as speed and damage, are left to BuildShot.
    if (shot.blast) {
        return bolt.AddComponent<Projectile_2>([&](Projectile_2& p) {
            p.radius = shot.blast->radius;
            p.enemies = MaskOf(kEnemyLayer);
        });
    }
    if (shot.split) {
        // The splinter has its own speed, damage and lifetime from the split settings, so tuning
        // the bolt does not change its pieces.
        GameObject& splinter = BuildSplinter(world, *shot.split, index, shotAudio);
        return bolt.AddComponent<Projectile_5>([&](Projectile_5& p) {
            p._part = splinter;
            p._quantity = shot.split->_quantity;
            p._angleOffset = shot.split->_angleOffset;
        });
    }
    return bolt.AddComponent<Projectile_1>();
}

// Puts together one shot prototype. `index` goes into its name, as in Shot_0, and into that of its
// splinter, which keeps the names of different mages' shots apart.
GameObject& BuildShot(World& world, const MageSettings& mage, std::size_t index, AudioSource& shotAudio) {
    const ShotSettings& shot = mage.projectile;
    GameObject& bolt = world.CreatePrototype("Shot_" + std::to_string(index));
    bolt.SetLayer(kProjectileLayer);
    AddKinematicBody(bolt);
    AddTrigger(bolt, shot.radius);
    SpriteRenderer& renderer = bolt.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, shot.sprite);
        r.sortingOrder = kEffectOrder;
    });
    AnimationPlayer& spin =
        bolt.AddComponent<AnimationPlayer>([](AnimationPlayer& p) { p.playOnEnable = true; });
    // Two frames at 12 a second: frame 0 shows from 0 to 1/12, frame 1 from there to the end at
    // 2/12, and the loop starts over. A shot's sprite therefore needs two frames.
    AnimationClip pulse("Pulse", 2 / 12.0f, WrapMode::Loop);
    pulse.AddCurve(AnimationCurve({{0, 0}, {1 / 12.0f, 1}},
                                  IntFieldSetter(Ref<SpriteRenderer>(renderer), &SpriteRenderer::frame),
                                  Interpolation::Constant));
    spin.AddClip(std::move(pulse));

    GameObject& trail = world.CreatePrototype("Trail", &bolt.GetTransform());
    ParticleSystem& trailParticles = trail.AddComponent<ParticleSystem>([&](ParticleSystem& p) {
        p.duration = 0.4f;
        p.looping = true;
        p.rateOverTime = 40;
        p.shape = EmitterShape::Point;
        p.startSpeedMin = p.startSpeedMax = 0.2f;
        p.startLifetimeMin = 0.15f;
        p.startLifetimeMax = 0.3f;
        p.startSizeMin = 0.08f;
        p.startSizeMax = 0.14f;
        p.startColor = shot.colour;
        p.endColor = shot.colour.WithAlpha(0);
        // At 40 a second and a life of up to 0.3, about 12 particles are alive at once, so this
        // cap does not thin the trail.
        p.maxParticles = 24;
        // World space leaves the puffs where they came out; in the bolt's own space they would fly
        // along with it and draw no trail.
        p.simulationSpace = SimulationSpace::World;
        p.sprite = RequireSprite(world, "puff");
        p.sortingOrder = kEffectOrder - 1;
    });
    // Both kinds of effect have playOnEnable off, so a shot can appear without showing its hit.
    const Ref<ParticleSystem> hit = shot.blast ? AddBlastFlash(world, bolt, *shot.blast, shot.colour)
                                               : AddBurst(world, bolt, "Hit", shot.colour, 10, 2.5f, false);

    Projectile& projectile = AddShotProjectile(world, bolt, shot, index, shotAudio);
    // Set through the base reference, so plain, bursting and splitting shots are filled alike. A
    // field that belongs to one kind goes in AddShotProjectile instead.
    projectile.speed = shot.speed;
    projectile.damage = shot.damage;
    projectile.delayedDestruction = shot.lifetime;
    projectile.effectTrail = trailParticles;
    projectile.effect = hit;
    projectile.audioSourceTemplate = shotAudio;
    projectile.spawnSound = FindSound(world, shot.sound);
    projectile.attackSound = FindSound(world, shot.hitSound);
    projectile.attackShaking = shot.shaking;
    return bolt;
}

// Assembles a mage around the shot prototype already built for it. The children hang from the
// mage's transform and so move with it, and Player receives references to the parts it drives.
GameObject& BuildMage(World& world, const MageSettings& settings, std::size_t index, GameObject& shot) {
    GameObject& mage = world.CreatePrototype("Mage_" + std::to_string(index));
    mage.SetTag("Player");
    mage.SetLayer(kPlayerLayer);
    const SpritePtr sprite = RequireSprite(world, settings.sprite);
    mage.AddComponent<Rigidbody>([](Rigidbody& body) { body.SetType(BodyType::Dynamic); });
    mage.AddComponent<CircleCollider>([&](CircleCollider& c) {
        c.SetRadius(settings.radius);
        c.SetOffset({0, 0.1f});
    });
    SpriteRenderer& renderer = mage.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = sprite;
        r.sortingOrder = kActorOrder;
    });
    mage.AddComponent<Animator>([&](Animator& a) {
        // A sprite without a positive frame rate falls back to 10, because MageAnimator divides by
        // the rate.
        a.SetController(MageAnimator(renderer, sprite->framesPerSecond > 0 ? sprite->framesPerSecond : 10));
    });
    Ref<AnimationPlayer> bar = AddHealthbar(world, mage, -0.45f, {0.35f, 0.95f, 0.45f, 1});
    // Only the death effect is built hidden, so it is started by activating its object; the
    // ability and heal bursts below have to be played through their references.
    Ref<ParticleSystem> death = AddBurst(world, mage, "DeathEffect", {0.7f, 0.5f, 1.0f, 1}, 40, 3.5f, true);
    Ref<ParticleSystem> ability =
        AddBurst(world, mage, "AbilityEffect", Color{1.0f, 0.82f, 0.24f, 1}, 24, 2.0f, false);
    Ref<ParticleSystem> heal = AddBurst(world, mage, "HealEffect", {0.4f, 1.0f, 0.5f, 1}, 18, 1.5f, false);
    AddInvulnerabilityIndicator(world, mage);
    AudioSource& hurt = mage.AddComponent<AudioSource>([&](AudioSource& a) {
        a.clip = FindSound(world, "Hurt");
        a.volume = 0.8f;
    });

    GameObject& direction = world.CreatePrototype("Direction", &mage.GetTransform());
    GameObject& arrow = world.CreatePrototype("Arrow", &direction.GetTransform());
    arrow.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "arrow");
        r.sortingOrder = kActorOrder - 2;
        r.color = Color{1, 1, 1, 0.6f};
    });
    arrow.GetTransform().SetLocalScale({0.6f, 0.6f, 1});
    // Direction sits on an empty parent and the arrow on a child, so the arrow's scale and art can
    // change without touching the transform that carries the component.
    direction.AddComponent<Direction>();

    // Added last because it takes references to the bar, effects, sound and shot made above.
    // `_defaultLayer` repeats the layer given to the mage at the top; change both together, or a
    // mage put back on its default layer would end up on another than it began with.
    mage.AddComponent<Player>([&](Player& p) {
        p.Value = settings.Value;
        p._effectDeath = death;
        p._healthbar = bar;
        p.Speed = settings.Speed;
        p._rateOfFire = settings._rateOfFire;
        p._detectionRadius = settings._detectionRadius;
        p._projectile = shot;
        p._abilityEffect = ability;
        p._healEffect = heal;
        p._hurtSound = hurt;
        p._defaultLayer = kPlayerLayer;
        p._invulnerabilityLayer = kInvulnerableLayer;
    });
    return mage;
}

}  // namespace

// One index ties together `mages[i]`, its shot and the entry in `set.mages`, so the result keeps
// the order of the settings. An empty list gives no mages, though the sound source is still made.
PrototypeSet BuildPrototypes(World& world, const std::vector<MageSettings>& mages) {
    PrototypeSet set;
    // Shared by the shots of every mage and by their splinters, so it has to exist before the
    // loop.
    AudioSource& shotAudio = CreateShotAudio(world, "ShotAudio");
    for (std::size_t i = 0; i < mages.size(); ++i) {
        GameObject& shot = BuildShot(world, mages[i], i, shotAudio);
        set.mages.emplace_back(BuildMage(world, mages[i], i, shot));
    }
    return set;
}

}  // namespace rw::content
