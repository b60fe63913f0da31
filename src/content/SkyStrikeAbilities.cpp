/*
 * Builds the Blizzard and Thunderstorm prototypes from tuning data and refuses a layout that the
 * abilities could not use. Each builder creates the ability object, gives it a sound, adds its
 * children in a fixed order, then adds the ability component and passes the result to
 * CheckPrototype. The template is looked up by child index, so the order of the CreatePrototype
 * calls must be kept. Bad tuning and a bad layout both surface as TuningError, which passes
 * through BuildSkyStrikeAbilities to its caller.
 */
#include "content/SkyStrikeAbilities.hpp"

#include "combat/Blizzard.hpp"
#include "combat/BlizzardProjectile.hpp"
#include "combat/Thunderstorm.hpp"
#include "combat/ThunderstormProjectile.hpp"
#include "content/AbilityPrototypes.hpp"
#include "content/Art.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include <string>

namespace rw::content {
namespace {

// Over everything in the world: strikes come from above.
constexpr int kIceOrder = 23;
// Bolts draw over ice, and the bursts at 25 over both, so an impact is not hidden behind the
// object that caused it.
constexpr int kBoltOrder = 24;
constexpr int kStrikeEffectOrder = 25;
constexpr Color kIceColour{0.62f, 0.88f, 1.0f, 1};
constexpr Color kSparkColour{1.0f, 0.93f, 0.55f, 1};

// Turns a list of exactly four numbers into a Shaking by position: [2, 5, 0.1, 0.6] is magnitude
// 2, roughness 5, fade in 0.1 and fade out 0.6. A shorter or longer list is refused rather than
// padded or cut. Floats has already held each number to the one range of `field`, so the four
// share their limits.
Shaking ReadShaking(const TuningNode& node, std::string_view field) {
    const std::vector<float> values = node.Floats(field);
    if (values.size() != 4) {
        throw TuningError(node.Where(field) + ": expected [magnitude, roughness, fadeInTime, fadeOutTime]");
    }
    return {values[0], values[1], values[2], values[3]};
}

/// A one-off burst of `count` particles; played by code, never on being shown.
ParticleSystem& AddBurst(World& world, GameObject& object, std::string_view sprite, Color colour, int count,
                         float speed, float duration) {
    // Speed and life are spread as shares of the arguments. With speed 3.5 and duration 0.6,
    // particles fly at 1.4 to 3.5 and live 0.24 to 0.48. They come out at time 0 and live at most
    // 0.8 of the duration, so the last is gone before the duration ends. The returned reference
    // lets a caller adjust the result.
    return object.AddComponent<ParticleSystem>([&](ParticleSystem& p) {
        p.duration = duration;
        p.looping = false;
        p.playOnEnable = false;
        p.rateOverTime = 0;
        p.bursts = {{0, count}};
        p.shape = EmitterShape::Circle;
        p.shapeRadius = 0.25f;
        p.startSpeedMin = speed * 0.4f;
        p.startSpeedMax = speed;
        p.startLifetimeMin = duration * 0.4f;
        p.startLifetimeMax = duration * 0.8f;
        p.startSizeMin = 0.12f;
        p.startSizeMax = 0.26f;
        p.startRotationMax = 360;
        p.startColor = colour;
        p.endColor = colour.WithAlpha(0);
        p.endSizeFactor = 0.4f;
        p.maxParticles = count;
        p.simulationSpace = SimulationSpace::World;
        p.sprite = RequireSprite(world, sprite);
        p.sortingOrder = kStrikeEffectOrder;
    });
}

// ---- Blizzard -----------------------------------------------------------------------------

Ref<Blizzard> BuildBlizzard(World& world, const TuningNode& node) {
    // `node` describes the ability and its `projectile` object a single shard. Both have a
    // `radius`, so mind which of the two a field is read from.
    const TuningNode ice = node.Child("projectile");
    GameObject& ability = world.CreatePrototype(Ability::PrototypeName("Blizzard"));
    AddAbilitySound(world, ability, "IceImpact");

    // Child 0: the impact effect every projectile of the pool shares. It lies apart from the
    // projectiles because a projectile hides itself in the frame it lands.
    GameObject& impact = world.CreatePrototype("Impact", &ability.GetTransform());
    ParticleSystem& effect = AddBurst(world, impact, "snowflake", kIceColour, 22, 2.6f, 0.7f);
    // A crisp ring the size of the impact: flakes all about as fast, large, bright and slow to fade.
    effect.startSpeedMin = 2.1f;
    // These lines replace part of what AddBurst filled in, so they must stay after that call. The
    // 22 flakes and the top speed of 2.6 are kept, while the lowest speed goes from 1.04 to 2.1
    // and the life narrows from 0.28 to 0.56 down to 0.4 to 0.45.
    effect.startLifetimeMin = 0.4f;
    effect.startLifetimeMax = 0.45f;
    effect.startSizeMin = 0.22f;
    effect.startSizeMax = 0.34f;
    effect.endSizeFactor = 0.8f;
    effect.startColor = Color{0.88f, 0.97f, 1.0f, 1};
    // Ending at alpha 0.15, with 0.8 of the size left, keeps the ring readable until its flakes
    // expire.
    effect.endColor = kIceColour.WithAlpha(0.15f);

    // Child 1: the template, itself the first projectile of the pool.
    GameObject& shard = world.CreatePrototype("Ice", &ability.GetTransform());
    shard.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "ice_shard");
        r.sortingOrder = kIceOrder;
    });
    shard.GetTransform().SetLocalScale({1.4f, 1.4f, 1});
    GameObject& trail = world.CreatePrototype("Trail", &shard.GetTransform());
    trail.AddComponent<ParticleSystem>([&](ParticleSystem& p) {
        p.duration = 1;
        p.looping = true;
        p.rateOverTime = 30;
        p.shape = EmitterShape::Point;
        p.startSpeedMin = 0.1f;
        p.startSpeedMax = 0.3f;
        p.startLifetimeMin = 0.15f;
        p.startLifetimeMax = 0.3f;
        p.startSizeMin = 0.08f;
        p.startSizeMax = 0.14f;
        p.startColor = Color::White().WithAlpha(0.8f);
        p.endColor = kIceColour.WithAlpha(0);
        // About 9 puffs are alive at once, 30 a second for up to 0.3, which stays within this cap.
        p.maxParticles = 16;
        p.simulationSpace = SimulationSpace::World;
        p.sprite = RequireSprite(world, "puff");
        p.sortingOrder = kIceOrder - 1;
    });
    // Measured in the shard's space, which is scaled by 1.4, so the trail starts 0.42 above the
    // shard's centre.
    trail.GetTransform().SetLocalPosition({0, 0.3f, 0});
    shard.AddComponent<BlizzardProjectile>([&](BlizzardProjectile& b) {
        b.damage = Positive(ice, "damage");
        b.speed = Positive(ice, "speed");
        b.radius = Positive(ice, "radius");
        b.height = Positive(ice, "height");
        // Points at the shard's sibling, child 0. CheckPrototype refuses a template where this is
        // not set.
        b.effect = effect;
        b.shaking = ReadShaking(ice, "shaking");
    });

    Blizzard& blizzard = ability.AddComponent<Blizzard>([&](Blizzard& b) {
        Entitle(b, "Blizzard", world, "icon_blizzard");
        b.cooldown = Positive(node, "cooldown");
        b.radius = Positive(node, "radius");
        b.numberOfBlizzard = AtLeast(node, "numberOfBlizzard", 3);
    });
    // Runs last because it looks at the finished object: children, template, effect link and audio
    // source. The steps above fix that layout, so this catches later edits to the builder rather
    // than bad numbers in the data.
    CheckPrototype(blizzard);
    return blizzard;
}

// ---- Thunderstorm -------------------------------------------------------------------------

Ref<Thunderstorm> BuildThunderstorm(World& world, const TuningNode& node) {
    // `bolt` holds the shape of the bolt, while damage, cooldown, radius and shaking are read from
    // `node` and land on the ability. Blizzard differs here: its damage and shaking sit on the
    // projectile.
    const TuningNode look = node.Child("bolt");
    GameObject& ability = world.CreatePrototype(Ability::PrototypeName("Thunderstorm"));
    AddAbilitySound(world, ability, "Thunder");

    // Child 0: the template, itself the first bolt of the pool, with its sparks on its first child.
    const float height = Positive(look, "_height");
    // Equal to the limit is still too low. Writing the test as a negated comparison also refuses
    // NaN, which compares false with everything.
    if (!(height > ThunderstormProjectile::kStraightHeight)) {
        throw TuningError(look.Where("_height") + ": must be above " +
                          std::to_string(static_cast<int>(ThunderstormProjectile::kStraightHeight)) +
                          ", where the bolt's straight end begins");
    }
    GameObject& bolt = world.CreatePrototype("Bolt", &ability.GetTransform());
    const float width = Positive(look, "width");
    bolt.AddComponent<LineRenderer>([&](LineRenderer& l) {
        // A width of 0.5 starts the line at 0.3 and ends it at 0.5.
        l.startWidth = width * 0.6f;  // thinner at the top, in the clouds
        l.endWidth = width;
        l.sortingOrder = kBoltOrder;
    });
    // Must stay the bolt's first child, since CheckPrototype looks for the particle system at
    // index 0. Any other child of the bolt has to be created after it.
    GameObject& sparks = world.CreatePrototype("Sparks", &bolt.GetTransform());
    AddBurst(world, sparks, "spark", kSparkColour, 18, 3.5f, 0.6f);
    bolt.AddComponent<ThunderstormProjectile>([&](ThunderstormProjectile& t) {
        t._scatter = Positive(look, "_scatter");
        t._height = height;
        t._numberOfBreaks = AtLeast(look, "_numberOfBreaks", 1);
    });

    Thunderstorm& thunderstorm = ability.AddComponent<Thunderstorm>([&](Thunderstorm& t) {
        Entitle(t, "Thunderstorm", world, "icon_thunderstorm");
        t._damage = Positive(node, "_damage");
        t._cooldown = Positive(node, "_cooldown");
        t._radius = Positive(node, "_radius");
        t._shaking = ReadShaking(node, "_shaking");
    });
    CheckPrototype(thunderstorm);
    return thunderstorm;
}

}  // namespace

// The order of this list is the pool order, blizzard before thunderstorm.
std::vector<Ref<GameObject>> SkyStrikeAbilities::All() const {
    return PrototypeObjects({blizzard.Get(), thunderstorm.Get()});
}

// The tests run in an order where one makes the next possible: the child count is settled before a
// child is fetched, and the template's component is found before its `effect` is read. The first
// failure throws, so a message names one problem even when there are several.
void CheckPrototype(const Blizzard& blizzard) {
    const Transform& transform = blizzard.GetTransform();
    // The template's index must lie below the count. With the template at 1, a single child gives
    // 1 <= 1 and is refused, while two children pass.
    if (transform.ChildCount() <= Blizzard::kTemplateIndex) {
        throw TuningError(Named(blizzard, "Blizzard") +
                          ": needs its projectile template at child index 1, but has " +
                          std::to_string(transform.ChildCount()) + " child(ren)");
    }
    // Catches the two children in swapped order, where the shard would stand in the place of the
    // shared impact.
    if (transform.Child(0).Object().GetComponent<BlizzardProjectile>()) {
        throw TuningError(Named(blizzard, "Blizzard") +
                          ": its child 0 must not be a projectile (the template is at index 1)");
    }
    const auto* ice = transform.Child(Blizzard::kTemplateIndex).Object().GetComponent<BlizzardProjectile>();
    if (!ice)
        throw TuningError(Named(blizzard, "Blizzard") +
                          ": its child at index 1 carries no BlizzardProjectile");
    if (!ice->effect)
        throw TuningError(Named(blizzard, "Blizzard") + ": its projectile template has no impact effect");
    if (!blizzard.GetComponent<AudioSource>())
        throw TuningError(Named(blizzard, "Blizzard") + ": has no audio source for impacts");
}

// Works like the Blizzard check, but with the template at index 0 a single child is enough. It
// then goes one level deeper, as the sparks hang from the bolt and not from the ability.
void CheckPrototype(const Thunderstorm& thunderstorm) {
    const Transform& transform = thunderstorm.GetTransform();
    if (transform.ChildCount() <= Thunderstorm::kTemplateIndex) {
        throw TuningError(Named(thunderstorm, "Thunderstorm") +
                          ": needs its bolt template at child index 0, but has no children");
    }
    const Transform& bolt = transform.Child(Thunderstorm::kTemplateIndex);
    if (!bolt.Object().GetComponent<ThunderstormProjectile>()) {
        throw TuningError(Named(thunderstorm, "Thunderstorm") +
                          ": its child at index 0 carries no ThunderstormProjectile");
    }
    if (!bolt.Object().GetComponent<LineRenderer>())
        throw TuningError(Named(thunderstorm, "Thunderstorm") + ": its bolt has no line");
    // The count is tested first and || stops there for a bolt without children, so Child(0) is not
    // asked for when there is none.
    if (bolt.ChildCount() == 0 || !bolt.Child(0).Object().GetComponent<ParticleSystem>()) {
        throw TuningError(Named(thunderstorm, "Thunderstorm") +
                          ": its bolt has no particle effect on its first child");
    }
    if (!thunderstorm.GetComponent<AudioSource>()) {
        throw TuningError(Named(thunderstorm, "Thunderstorm") + ": has no audio source for its strikes");
    }
}

// The root must hold both objects by these names, since Child throws when one is missing or is not
// an object. A failure in either builder leaves the caller with no abilities rather than with half
// the set.
SkyStrikeAbilities BuildSkyStrikeAbilities(World& world, const TuningNode& tuning) {
    SkyStrikeAbilities abilities;
    abilities.blizzard = BuildBlizzard(world, tuning.Child("Blizzard"));
    abilities.thunderstorm = BuildThunderstorm(world, tuning.Child("Thunderstorm"));
    return abilities;
}

// Load turns an unreadable file or invalid JSON into TuningError as well, so a caller has the same
// type to catch as for a bad value.
SkyStrikeAbilities BuildSkyStrikeAbilities(World& world, const std::filesystem::path& tuningFolder) {
    return BuildSkyStrikeAbilities(world, TuningFile::Load(tuningFolder / "skystrikes.json"));
}

}  // namespace rw::content
