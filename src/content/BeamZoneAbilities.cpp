#include "content/BeamZoneAbilities.hpp"

#include "combat/DrawCircle.hpp"
#include "combat/ElectricZone.hpp"
#include "combat/Flamethrower.hpp"
#include "combat/Laser.hpp"
#include "combat/Projectile_4.hpp"
#include "combat/PrototypeProjectile.hpp"
#include "combat/RemovalDelay.hpp"
#include "content/AbilityPrototypes.hpp"
#include "content/Art.hpp"
#include "content/Layers.hpp"
#include "platform/anim/AnimationClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include <string>

namespace rw::content {
namespace {

// Over the ground, under the actors: the field lies round the mage's feet.
constexpr int kFieldOrder = 4;
constexpr int kOutlineOrder = 5;
// Flames leave from the mage's feet: over the enemies they burn, under the mage.
constexpr int kFlameOrder = 9;
// Over the actors, like every shot.
constexpr int kBeamOrder = 22;
/// Flicker frames of a flame per second.
constexpr float kFlameFramesPerSecond = 15;

/// A clip that fades a renderer out over the last `fadeShare` of `length`.
AnimationCurve FadeOut(Ref<SpriteRenderer> renderer, float length, float fadeShare) {
    return AnimationCurve({{0, 1}, {length * (1 - fadeShare), 1}, {length, 0}}, [renderer](float alpha) {
        if (SpriteRenderer* r = renderer.Get()) r->color.a = alpha;
    });
}

/// What burns in a flame or a beam: it flies at the tuned speed, through every enemy in its way,
/// until `lifetime` is spent.
void AddBurningProjectile(GameObject& object, const TuningNode& node, float lifetime,
                          AudioSource& shotAudio) {
    object.AddComponent<Projectile_4>([&](Projectile_4& p) {
        p.speed = Positive(node, "speed");
        p.delayedDestruction = lifetime;
        p.audioSourceTemplate = shotAudio;
    });
}

// ---- The electric zone ---------------------------------------------------------------------

void AddSparks(World& world, GameObject& zone, float radius, Color colour) {
    GameObject& sparks = world.CreatePrototype("Sparks", &zone.GetTransform());
    sparks.AddComponent<ParticleSystem>([&](ParticleSystem& p) {
        p.duration = 1;
        p.looping = true;
        p.rateOverTime = 14;
        p.shape = EmitterShape::Circle;
        p.shapeRadius = radius * 0.9f;
        p.startSpeedMin = 0.1f;
        p.startSpeedMax = 0.5f;
        p.startLifetimeMin = 0.12f;
        p.startLifetimeMax = 0.3f;
        p.startSizeMin = 0.1f;
        p.startSizeMax = 0.2f;
        p.startColor = colour;
        p.endColor = colour.WithAlpha(0);
        p.maxParticles = 16;
        p.simulationSpace = SimulationSpace::Local;
        p.sprite = RequireSprite(world, "spark");
        p.sortingOrder = kOutlineOrder;
    });
}

Ref<ElectricZone> BuildZone(World& world, const TuningNode& node) {
    const float radius = Positive(node, "radius");
    const Color colour = node.Colour("colour");
    const TuningNode outline = node.Child("outline");
    const int sets = AtLeast(outline, "sets", 1);
    const float scatter = NotNegative(outline, "scatter");
    if (!(scatter < radius))
        throw TuningError(outline.Where("scatter") + ": must stay below the zone's radius");

    GameObject& zone = world.CreatePrototype(Ability::PrototypeName("ElectricZone"));
    zone.SetLayer(kProjectileLayer);  // touches enemies only, like every shot
    // A body of its own: the zone's contacts are reported to the zone, not to the mage's body,
    // and a kinematic body just follows the mage.
    AddKinematicBody(zone);
    AddTrigger(zone, radius);
    LineRenderer& line = zone.AddComponent<LineRenderer>([&](LineRenderer& l) {
        l.startColor = colour;
        l.endColor = colour.WithAlpha(colour.a * 0.6f);
        l.startWidth = l.endWidth = Positive(node, "lineWidth");
        l.sortingOrder = kOutlineOrder;
    });
    DrawCircle& drawCircle = zone.AddComponent<DrawCircle>([&](DrawCircle& d) {
        d.radius = radius;
        d.thetaScale = Positive(outline, "thetaScale");
        d.scatter = scatter;
    });
    // A source of its own: the outlines are the same in every launch, and drawing them takes
    // nothing from the run's random numbers.
    Random random(static_cast<std::uint64_t>(AtLeast(outline, "seed", 0)));
    std::vector<Circle> circles;
    for (int i = 0; i < sets; ++i) circles.push_back(drawCircle.Draw(random));
    line.SetPositions(circles.front().points);  // shown until the first switch

    GameObject& field = world.CreatePrototype("Field", &zone.GetTransform());
    field.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        // A smooth disc: the small one's pixel steps would stray from the outline drawn over it.
        r.sprite = RequireSprite(world, "zone_field");
        r.color = colour.WithAlpha(NotNegative(node, "fieldAlpha"));
        r.sortingOrder = kFieldOrder;
    });
    field.GetTransform().SetLocalScale({2 * radius, 2 * radius, 1});  // the disc is one unit across
    AddSparks(world, zone, radius, colour);

    ElectricZone& ability = zone.AddComponent<ElectricZone>([&](ElectricZone& z) {
        Entitle(z, "ElectricZone", world, "icon_electric_zone");
        z.damage = Positive(node, "damage");
        z.attackInterval = Positive(node, "attackInterval");
        z.circles = std::move(circles);
    });
    CheckPrototype(ability);
    return ability;
}

// ---- The flamethrower ----------------------------------------------------------------------

/// The flame: a plain root, placed by the flamethrower and removed once its flame is spent, with
/// the burning projectile on a child, so that placing the root never moves a flame in flight.
GameObject& BuildFlame(World& world, const TuningNode& node, AudioSource& shotAudio) {
    const float lifetime = Positive(node, "lifetime");
    const float startScale = Positive(node, "startScale");
    const float endScale = Positive(node, "endScale");

    GameObject& root = world.CreatePrototype("Flame");
    root.AddComponent<RemovalDelay>([&](RemovalDelay& d) { d._delayedDestruction = lifetime; });

    GameObject& fire = world.CreatePrototype("Fire", &root.GetTransform());
    fire.SetLayer(kProjectileLayer);
    AddKinematicBody(fire);
    AddTrigger(fire, Positive(node, "radius"));
    fire.GetTransform().SetLocalScale({startScale, startScale, 1});
    SpriteRenderer& renderer = fire.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "flame");
        r.sortingOrder = kFlameOrder;
    });
    // It flickers, swells (the trigger with it) and dies away over its life.
    const Ref<SpriteRenderer> look = renderer;
    const Ref<Transform> size = fire.GetTransform();
    AnimationClip burn("Burn", lifetime);
    std::vector<Keyframe> frames;
    for (int i = 0; static_cast<float>(i) / kFlameFramesPerSecond < lifetime; ++i) {
        frames.push_back({static_cast<float>(i) / kFlameFramesPerSecond, static_cast<float>(i % 3)});
    }
    burn.AddCurve(AnimationCurve(std::move(frames), IntFieldSetter(look, &SpriteRenderer::frame),
                                 Interpolation::Constant));
    burn.AddCurve(AnimationCurve({{0, startScale}, {lifetime, endScale}}, [size](float scale) {
        if (Transform* t = size.Get()) t->SetLocalScale({scale, scale, 1});
    }));
    burn.AddCurve(FadeOut(look, lifetime, 0.5f));
    PlayWhenShown(fire, std::move(burn));
    AddBurningProjectile(fire, node, lifetime, shotAudio);
    return root;
}

Ref<Flamethrower> BuildFlamethrower(World& world, const TuningNode& node, AudioSource& shotAudio) {
    GameObject& flame = BuildFlame(world, node.Child("flame"), shotAudio);
    GameObject& object = world.CreatePrototype(Ability::PrototypeName("Flamethrower"));
    AddAbilitySound(world, object, "Flame", true);
    Flamethrower& ability = object.AddComponent<Flamethrower>([&](Flamethrower& f) {
        Entitle(f, "Flamethrower", world, "icon_flamethrower");
        f._damage = Positive(node, "_damage");
        f._cooldown = Positive(node, "_cooldown");
        f._amountOfFire = AtLeast(node, "_amountOfFire", 1);
        f._delay = NotNegative(node, "_delay");
        f._randomAngle = NotNegative(node, "_randomAngle");
        f._projectile = flame;
    });
    CheckPrototype(ability);
    return ability;
}

// ---- The laser -----------------------------------------------------------------------------

/// The beam: the projectile and its trigger at the head on the root, the long ray drawn by a child
/// (a stretched root would stretch the trigger too).
GameObject& BuildBeam(World& world, const TuningNode& node, AudioSource& shotAudio) {
    const float lifetime = Positive(node, "lifetime");
    const float length = Positive(node, "length");

    GameObject& beam = world.CreatePrototype("LaserBeam");
    beam.SetLayer(kProjectileLayer);
    AddKinematicBody(beam);
    AddTrigger(beam, Positive(node, "radius"), {0, length * 0.35f});
    GameObject& ray = world.CreatePrototype("Ray", &beam.GetTransform());
    ray.GetTransform().SetLocalScale({1, length, 1});
    SpriteRenderer& renderer = ray.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "laser_beam");
        r.color = node.Colour("colour");
        r.sortingOrder = kBeamOrder;
    });
    AnimationClip fade("Fade", lifetime);
    fade.AddCurve(FadeOut(renderer, lifetime, 0.3f));
    PlayWhenShown(ray, std::move(fade));
    AddBurningProjectile(beam, node, lifetime, shotAudio);
    return beam;
}

Ref<Laser> BuildLaser(World& world, const TuningNode& node, AudioSource& shotAudio) {
    GameObject& beam = BuildBeam(world, node.Child("beam"), shotAudio);
    GameObject& object = world.CreatePrototype(Ability::PrototypeName("Laser"));
    AddAbilitySound(world, object, "Laser");
    Laser& ability = object.AddComponent<Laser>([&](Laser& l) {
        Entitle(l, "Laser", world, "icon_laser");
        l._damage = Positive(node, "_damage");
        l._cooldown = Positive(node, "_cooldown");
        l._numberOfLasers = AtLeast(node, "_numberOfLasers", 1);
        l._delay = NotNegative(node, "_delay");
        l._laser = beam;
    });
    CheckPrototype(ability);
    return ability;
}

void CheckStrike(const Ability& ability, std::string_view kind, const GameObject* prototype,
                 std::string_view role) {
    if (!prototype) throw TuningError(Named(ability, kind) + ": has no " + std::string(role) + " prototype");
    if (!PrototypeProjectile(prototype)) {
        throw TuningError(Named(ability, kind) + ": its " + std::string(role) + " prototype '" +
                          prototype->Name() + "' carries no Projectile");
    }
}

}  // namespace

std::vector<Ref<GameObject>> BeamZoneAbilities::All() const {
    return PrototypeObjects({electricZone.Get(), flamethrower.Get(), laser.Get()});
}

void CheckPrototype(const ElectricZone& zone) {
    if (zone.circles.empty()) throw TuningError(Named(zone, "ElectricZone") + ": has no outline point sets");
    for (std::size_t i = 0; i < zone.circles.size(); ++i) {
        if (zone.circles[i].points.size() < 2) {
            throw TuningError(Named(zone, "ElectricZone") + ": outline " + std::to_string(i) +
                              " has fewer than two points");
        }
    }
}

void CheckPrototype(const Flamethrower& flamethrower) {
    CheckStrike(flamethrower, "Flamethrower", flamethrower._projectile.Get(), "flame");
}

void CheckPrototype(const Laser& laser) {
    CheckStrike(laser, "Laser", laser._laser.Get(), "beam");
}

BeamZoneAbilities BuildBeamZoneAbilities(World& world, const TuningNode& tuning) {
    AudioSource& shotAudio = CreateShotAudio(world, "BeamAudio");
    BeamZoneAbilities abilities;
    abilities.electricZone = BuildZone(world, tuning.Child("ElectricZone"));
    abilities.flamethrower = BuildFlamethrower(world, tuning.Child("Flamethrower"), shotAudio);
    abilities.laser = BuildLaser(world, tuning.Child("Laser"), shotAudio);
    return abilities;
}

BeamZoneAbilities BuildBeamZoneAbilities(World& world, const std::filesystem::path& tuningFolder) {
    return BuildBeamZoneAbilities(world, TuningFile::Load(tuningFolder / "beam_zone.json"));
}

}  // namespace rw::content
