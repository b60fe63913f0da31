/*
 * Turns a map's enemy tuning into prototypes and a spawner in three steps. Reading checks the
 * numbers and produces plain settings, and its own checks throw a TuningError that names the map.
 * Building makes one prototype per kind, with its body, picture, death effect, optional health bar
 * and behaviour, and for a group its members as children. The spawner is then created for a scene
 * from the finished prototypes, which are built once and shared by later scenes of the same map.
 */
#include "content/EnemyContent.hpp"

#include "content/Art.hpp"
#include "content/Layers.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "run/Enemy.hpp"
#include "run/EnemySpawner.hpp"
#include "run/Enemy_1.hpp"
#include "run/Enemy_2.hpp"
#include "run/Enemy_3.hpp"
#include "run/Enemy_4.hpp"
#include "run/Enemy_5.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace rw::content {
namespace {

// The enemy and its health bar under the mage (10), so the mage stays visible in a crowd.
constexpr int kEnemyOrder = 6;
// Above the enemies, their bars and the mage, so a burst is not hidden by the crowd.
constexpr int kEffectOrder = 20;
// The back of the bar takes this order and the fill the next one, 8: both over the enemy at 6 and
// still under the mage at 10.
constexpr int kBarOrder = 7;
// Serves as the effect's duration and as the longest particle life, so a burst fired at the start
// has died out when the effect ends.
constexpr float kDeathSeconds = 0.7f;
// The names a template may give as its Enemy. BuildTemplate has one branch for each, so a new name
// needs a branch there too, or its prototype would get no behaviour.
constexpr std::array kEnemyTypes = {"Enemy", "Enemy_1", "Enemy_2", "Enemy_3", "Enemy_4", "Enemy_5"};
// Turned 90 degrees or more, a weaver would never close in.
constexpr float kMaxSwayAngle = 80;

// ---- Reading ------------------------------------------------------------------------------

/// Names the map and the kind in every message about a kind.
struct KindContext {
    // Holds the scene-style name, such as Map_2, not the bare number.
    std::string map;
    std::string kind;

    // Gives messages of the form: place of the field, then Map_2, kind 'name': must be above 0. It
    // never returns, so the readers below can go on as if the value were good.
    [[noreturn]] void Fail(const TuningNode& node, std::string_view field, const std::string& what) const {
        throw TuningError(node.Where(field) + ": " + map + ", kind '" + kind + "': " + what);
    }
    float NotNegative(const TuningNode& node, std::string_view field) const {
        const float value = node.Float(field);
        // Written as a negated comparison so that a NaN, which fails every comparison, is refused
        // as well.
        if (!(value >= 0)) Fail(node, field, "must not be negative");
        return value;
    }
    int NotNegativeInt(const TuningNode& node, std::string_view field) const {
        const int value = node.Int(field);
        if (value < 0) Fail(node, field, "must not be negative");
        return value;
    }
    float Positive(const TuningNode& node, std::string_view field) const {
        const float value = node.Float(field);
        // Refuses 0 as well as negative values, and NaN by the same negated form.
        if (!(value > 0)) Fail(node, field, "must be above 0");
        return value;
    }
};

/// The charger's and the weaver's own numbers; each kind needs its own and no other kind has them.
void ReadMovement(const TuningNode& node, EnemyTemplateSettings& t, const KindContext& context) {
    // The two tests compare presence with need, so both mistakes are caught: an Enemy_4 without a
    // charge fails, and so does an Enemy_1 that has one.
    const bool charger = t.Enemy == "Enemy_4";
    const bool weaver = t.Enemy == "Enemy_5";
    if (node.Has("charge") != charger) {
        context.Fail(node, "charge", charger ? "an Enemy_4 needs its charge" : "only an Enemy_4 charges");
    }
    if (node.Has("sway") != weaver) {
        context.Fail(node, "sway", weaver ? "an Enemy_5 needs its sway" : "only an Enemy_5 sways");
    }
    if (charger) {
        const TuningNode charge = node.Child("charge");
        // Range, dash speed and dash time must be above 0; the wind-up and the rest may be 0.
        t.chargeRange = context.Positive(charge, "range");
        t.windUpSeconds = context.NotNegative(charge, "windUpSeconds");
        t.dashSpeed = context.Positive(charge, "dashSpeed");
        t.dashSeconds = context.Positive(charge, "dashSeconds");
        t.restSeconds = context.NotNegative(charge, "restSeconds");
        t.windUpColour = charge.Colour("windUpColour");
        // Optional: without it windUpSound stays empty and BuildTemplate adds no audio source for
        // it.
        if (charge.Has("sound")) t.windUpSound = charge.Sound("sound");
    }
    if (weaver) {
        const TuningNode sway = node.Child("sway");
        t.swayAngle = context.NotNegative(sway, "angle");
        // The limit itself is refused: 79.9 passes, 80 does not.
        if (!(t.swayAngle < kMaxSwayAngle)) context.Fail(sway, "angle", "must be below 80 degrees");
        t.swayRate = context.NotNegative(sway, "rate");
    }
}

// Reads one template and, for a group, calls itself once for the members' template. The member
// flag is true in that inner call, which limits the nesting to one level.
EnemyTemplateSettings ReadTemplate(const TuningNode& node, const KindContext& context, bool member) {
    EnemyTemplateSettings t;
    // Tested here rather than left to the read below, so that the message names the map and the
    // kind.
    if (!node.Has("Enemy")) context.Fail(node, "", "the template has no Enemy");
    t.Enemy = node.String("Enemy");
    if (std::find(kEnemyTypes.begin(), kEnemyTypes.end(), t.Enemy) == kEnemyTypes.end()) {
        context.Fail(node, "Enemy",
                     "'" + t.Enemy + "' is no Enemy (Enemy, Enemy_1, Enemy_2, Enemy_3, Enemy_4 or Enemy_5)");
    }
    t.sprite = node.Sprite("sprite");
    // Frame numbers arrive as floats and are cut to whole numbers, so 2.7 would become frame 2.
    for (const float frame : node.Floats("walk")) t.walk.push_back(static_cast<int>(frame));
    t.radius = context.Positive(node, "radius");
    t.mass = node.Has("mass") ? context.Positive(node, "mass") : 1.0f;
    // A missing field and a false one mean the same: no bar.
    t.healthbar = node.Has("healthbar") && node.Bool("healthbar");
    t.Value = context.Positive(node, "Value");
    t._speed = context.NotNegative(node, "_speed");
    t._damage = context.NotNegative(node, "_damage");
    t._experience = context.NotNegative(node, "_experience");
    const TuningNode death = node.Child("death");
    t.deathColour = death.Colour("colour");
    t.deathSound = death.Sound("sound");
    // When it is absent the default name in EnemyTemplateSettings stays, and AddDeathEffect looks
    // that one up instead.
    if (death.Has("sprite")) t.deathSprite = death.Sprite("sprite");
    ReadMovement(node, t, context);
    if (!node.Has("members")) return t;

    // A group: its members are Enemy_2 objects without members of their own.
    const TuningNode members = node.Child("members");
    if (member) context.Fail(node, "members", "a member cannot have members");
    if (t.Enemy != "Enemy_2") context.Fail(node, "members", "only an Enemy_2 can have members");
    for (const TuningNode& place : members.List("places")) t.memberPlaces.push_back(place.Vector2("at"));
    if (t.memberPlaces.empty()) context.Fail(members, "places", "a group needs members");
    t.memberScale = context.Positive(members, "scale");
    // The vector holds either nothing or this one template; all places of the group share it.
    t.member.push_back(ReadTemplate(members.Child("template"), context, true));
    // BuildTemplate relies on this when it fetches the Enemy_2 component of each member.
    if (t.member.front().Enemy != "Enemy_2")
        context.Fail(members, "template", "a group's members must be Enemy_2");
    return t;
}

// ---- Building -----------------------------------------------------------------------------

Ref<ParticleSystem> AddDeathEffect(World& world, GameObject& owner, const EnemyTemplateSettings& t) {
    // The effect is an inactive child that carries both the burst and the sound. Activating it
    // starts the two together, since both are set to play on enable.
    GameObject& object = world.CreatePrototype("DeathEffect", &owner.GetTransform());
    // Bigger enemies burst into more pieces, within limits: a radius of 0.5 gives 25, a radius of
    // 0.1 would give 5 and is raised to 10, a radius of 1 would give 50 and is cut to 40.
    const int count = std::clamp(static_cast<int>(t.radius * 50), 10, 40);
    ParticleSystem& particles = object.AddComponent<ParticleSystem>([&](ParticleSystem& p) {
        // Its duration is also how long the enemy waits before it can be sent again.
        p.duration = kDeathSeconds;
        p.looping = false;
        p.playOnEnable = true;
        // No steady stream: all particles come from the single burst at time 0.
        p.rateOverTime = 0;
        p.bursts = {{0, count}};
        p.shape = EmitterShape::Circle;
        p.shapeRadius = t.radius * 0.5f;
        p.startSpeedMin = 1;
        // Speed and size grow with the radius: at 0.5 the fastest pieces start at 3.5 and the
        // largest measure 0.25.
        p.startSpeedMax = 2.5f + t.radius * 2;
        p.startLifetimeMin = 0.3f;
        p.startLifetimeMax = kDeathSeconds;
        p.startSizeMin = 0.1f;
        p.startSizeMax = 0.15f + t.radius * 0.2f;
        p.startColor = t.deathColour;
        p.endColor = t.deathColour.WithAlpha(0);
        p.endSizeFactor = 0.3f;
        // Exactly the size of the burst, so none of it is dropped and no more room is asked for
        // than needed.
        p.maxParticles = count;
        // In world space the pieces stay where they flew out, even if the enemy's object is moved
        // meanwhile.
        p.simulationSpace = SimulationSpace::World;
        p.sprite = RequireSprite(world, t.deathSprite);
        p.sortingOrder = kEffectOrder;
    });
    object.AddComponent<AudioSource>([&](AudioSource& a) {
        a.clip = FindSound(world, t.deathSound);
        a.playOnEnable = true;
        a.volume = 0.8f;
        a.group = AudioGroup::Vfx;
    });
    object.SetActive(false);
    return particles;
}

/// A small bar over the enemy: the clip "Healthbar" runs from empty (start) to full (end).
Ref<AnimationPlayer> AddHealthbar(World& world, GameObject& owner, float y) {
    // The y is in the enemy's own space; the caller derives it from the height of the picture. The
    // fill is a child of the back, so it follows without being placed itself.
    GameObject& bar = world.CreatePrototype("Healthbar", &owner.GetTransform());
    bar.GetTransform().SetLocalPosition({0, y, 0});
    bar.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "bar_back");
        r.sortingOrder = kBarOrder;
    });
    GameObject& fill = world.CreatePrototype("Fill", &bar.GetTransform());
    constexpr float kWidth = 1.0f;  // the back is 18 px at 16 px per unit; the fill leaves a rim
    fill.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, "pixel");
        r.color = {0.95f, 0.3f, 0.3f, 1};
        r.sortingOrder = kBarOrder + 1;
    });
    // The full width, the same scale that showShare writes for a share of 1.
    fill.GetTransform().SetLocalScale({16 * kWidth, 1, 1});
    AnimationPlayer& player = bar.AddComponent<AnimationPlayer>();
    // One second long and keyed from 0 to 1, so a time within the clip stands for the share of
    // health on display.
    AnimationClip clip("Healthbar", 1);
    Ref<Transform> fillTransform = fill.GetTransform();
    // The bar changes only with a hit, and nothing else moves the fill: standing still, the clip
    // needs no reapplying, and a share already shown is not shown again. A copy takes the fill
    // with the share it shows.
    clip.reapplyWhenStill = false;
    // NaN is unequal to everything, itself included, so the first share is always written,
    // whatever it is. The lambda is mutable because it remembers the last share between calls.
    auto showShare = [fillTransform, shown = std::numeric_limits<float>::quiet_NaN()](float share) mutable {
        if (share == shown) return;
        Transform* f = fillTransform.Get();
        if (!f) return;
        shown = share;
        // Shrinks toward the left end so the bar empties from the right.
        f->SetLocalScale({16 * kWidth * share, 1, 1});
        // The fill scales about its centre, so it is moved left by half of what it lost. At a
        // share of 0.25 it is 0.25 wide and centred at -0.375, covering -0.5 to -0.25; the left
        // end stays at -0.5 for every share.
        f->SetLocalPosition({-kWidth * (1 - share) * 0.5f, 0, -0.01f});
    };
    clip.AddCurve(AnimationCurve({{0, 0}, {1, 1}}, std::move(showShare)));
    player.AddClip(std::move(clip));
    return player;
}

void AddWalk(SpriteRenderer& renderer, const std::vector<int>& frames) {
    // Fewer than two frames make no animation, and the renderer is left as it is; a list with one
    // entry therefore does not select that frame.
    if (frames.size() < 2) return;
    // Drawn from the game clock: thousands of walking enemies cost nothing between draws.
    renderer.flipbook = frames;
    // A sprite that states no rate of its own walks at 8 frames a second.
    renderer.flipbookFps = renderer.sprite->framesPerSecond > 0 ? renderer.sprite->framesPerSecond : 8;
    renderer.frame = frames.front();
}

// Sets the fields that all the behaviours have in common, whichever class T is. The caller adds
// the special ones through the returned reference. The bar may be null, for an enemy without one.
template <class T>
T& AddBehaviour(GameObject& enemy, const EnemyTemplateSettings& t, Ref<ParticleSystem> death,
                Ref<AnimationPlayer> bar) {
    return enemy.AddComponent<T>([&](T& e) {
        e.Value = t.Value;
        e._effectDeath = death;
        e._healthbar = bar;
        e._experience = t._experience;
        e._speed = t._speed;
        e._damage = t._damage;
    });
}

// Builds the whole object for one template and calls itself for the members of a group, passing
// the leader as their parent. The renderer has to exist before the bar, whose height depends on
// the sprite.
GameObject& BuildTemplate(World& world, const EnemyTemplateSettings& t, const std::string& name,
                          Transform* parent = nullptr) {
    GameObject& enemy = world.CreatePrototype(name, parent);
    enemy.SetTag("Enemy");
    enemy.SetLayer(kEnemyLayer);
    enemy.AddComponent<Rigidbody>([&](Rigidbody& body) {
        body.SetType(BodyType::Dynamic);
        body.SetMass(t.mass);
        body.SetCrowd(true);  // simulated simply while far out of the view
    });
    // Dashers fly through the crowd and feel the mage by trigger; the others shove and collide.
    enemy.AddComponent<CircleCollider>([&](CircleCollider& c) {
        c.SetRadius(t.radius);
        c.SetTrigger(t.Enemy == "Enemy_3");
    });
    SpriteRenderer& renderer = enemy.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = RequireSprite(world, t.sprite);
        r.sortingOrder = kEnemyOrder;
    });
    AddWalk(renderer, t.walk);
    // The death effect comes first among the children: a group's members follow it.
    const Ref<ParticleSystem> death = AddDeathEffect(world, enemy, t);
    // Half the height of the first frame in world units: 32 px at 16 px per unit give 1, which
    // puts the bar at 1.15. Other frames are not looked at, so a taller one may reach into the
    // bar.
    const float top = renderer.sprite->Frame(0).height / renderer.sprite->pixelsPerUnit * 0.5f;
    const Ref<AnimationPlayer> bar = t.healthbar ? AddHealthbar(world, enemy, top + 0.15f) : nullptr;

    // At most one of these branches applies, as they compare the same name, and ReadTemplate has
    // refused names that none of them knows.
    if (t.Enemy == "Enemy") AddBehaviour<Enemy>(enemy, t, death, bar);
    if (t.Enemy == "Enemy_1") AddBehaviour<Enemy_1>(enemy, t, death, bar);
    if (t.Enemy == "Enemy_3") AddBehaviour<Enemy_3>(enemy, t, death, bar);
    if (t.Enemy == "Enemy_4") {
        Enemy_4& charger = AddBehaviour<Enemy_4>(enemy, t, death, bar);
        charger._chargeRange = t.chargeRange;
        charger._windUpSeconds = t.windUpSeconds;
        charger._dashSpeed = t.dashSpeed;
        charger._dashSeconds = t.dashSeconds;
        charger._restSeconds = t.restSeconds;
        charger._windUpColour = t.windUpColour;
        // An empty name means the tuning gave no sound; _windUpSound is then left as it was.
        if (!t.windUpSound.empty()) {
            charger._windUpSound = enemy.AddComponent<AudioSource>([&](AudioSource& a) {
                a.clip = FindSound(world, t.windUpSound);
                a.volume = 0.6f;
                a.group = AudioGroup::Vfx;
            });
        }
    }
    if (t.Enemy == "Enemy_5") {
        Enemy_5& weaver = AddBehaviour<Enemy_5>(enemy, t, death, bar);
        weaver._swayAngle = t.swayAngle;
        weaver._swayRate = t.swayRate;
    }
    if (t.Enemy == "Enemy_2") {
        Enemy_2& group = AddBehaviour<Enemy_2>(enemy, t, death, bar);
        // Every place gets its own object built from the same template. The test for an empty
        // member vector guards the call to front when settings have places but no template.
        for (std::size_t i = 0; i < t.memberPlaces.size() && !t.member.empty(); ++i) {
            GameObject& member =
                BuildTemplate(world, t.member.front(), name + "_Member", &enemy.GetTransform());
            member.GetTransform().SetLocalPosition(Vec3(t.memberPlaces[i], 0));
            member.GetTransform().SetLocalScale({t.memberScale, t.memberScale, 1});
            // Members start inactive under their leader, which keeps them in _enemies in the order
            // of the places.
            member.SetActive(false);
            group._enemies.emplace_back(member.GetComponent<Enemy_2>());
        }
    }
    return enemy;
}

}  // namespace

MapEnemySettings MapEnemySettings::Read(const TuningNode& root, int mapNumber) {
    MapEnemySettings settings;
    const std::string map = "Map_" + std::to_string(mapNumber);
    const TuningNode spawner = root.Child("spawner");
    // Lets the spawner's numbers go through the same checks; its messages show (spawner) where a
    // kind's name would be.
    const KindContext spawnerContext{map, "(spawner)"};
    settings._radius = spawnerContext.Positive(spawner, "_radius");
    settings._multiplier = spawnerContext.NotNegative(spawner, "_multiplier");
    settings.circleRadius = spawnerContext.Positive(spawner, "circleRadius");
    // Enemies put outside the circle would never be brought back by it.
    if (!(settings.circleRadius > settings._radius)) {
        // Equal radii are refused too.
        throw TuningError(spawner.Where("circleRadius") + ": " + map + ": must be larger than _radius");
    }
    for (const TuningNode& node : root.List("kinds")) {
        EnemyKindSettings kind;
        kind.name = node.String("name");
        const KindContext context{map, kind.name};
        kind.StartTime = context.NotNegative(node, "StartTime");
        kind.StartQuantity = context.NotNegativeInt(node, "StartQuantity");
        kind.Increase = context.NotNegativeInt(node, "Increase");
        kind.SpawnInNight = node.Bool("SpawnInNight");
        // Without an Index a kind takes its position in the list, counted before it is added: the
        // first gets 0, the third gets 2. A given Index is kept as it is, with no check for
        // duplicates.
        kind.Index = node.Has("Index") ? node.Int("Index") : static_cast<int>(settings.kinds.size());
        if (!node.Has("Template")) context.Fail(node, "Template", "missing");
        // False marks the outermost template, the only one allowed to have members.
        kind.Template = ReadTemplate(node.Child("Template"), context, false);
        settings.kinds.push_back(std::move(kind));
    }
    return settings;
}

// Builds the prototypes in the order of the tuning, named like Map_2_ followed by the kind's name,
// so that equal kinds on two maps can be told apart.
MapEnemies BuildMapEnemies(World& world, const MapEnemySettings& settings, int number) {
    MapEnemies enemies{settings._radius, settings._multiplier, settings.circleRadius, {}};
    for (const EnemyKindSettings& kind : settings.kinds) {
        GameObject& prototype =
            BuildTemplate(world, kind.Template, "Map_" + std::to_string(number) + "_" + kind.name);
        // Filled by position, so the order here has to follow the order of the fields in the
        // struct.
        enemies.kinds.push_back(
            {prototype, kind.StartTime, kind.StartQuantity, kind.Increase, kind.SpawnInNight, kind.Index});
    }
    return enemies;
}

std::optional<MapEnemies> LoadMapEnemies(World& world, const std::filesystem::path& tuning, int number) {
    // For map 2 this is map_2_enemies.json. HighestMapNumber does not count such a file as a map,
    // because what follows map_ is not just digits.
    const std::filesystem::path file = tuning / ("map_" + std::to_string(number) + "_enemies.json");
    return BuildMapEnemies(world, MapEnemySettings::Read(TuningFile::Load(file), number), number);
}

// Runs each time a map's scene is built, unlike the functions above. The spawner gets its own copy
// of the list of kinds, so the shared one stays unchanged for the next run.
void BuildEnemySpawner(World& world, const MapEnemies& enemies) {
    // At the origin, unturned and unscaled: the circle's offset in its own space is then the
    // mage's world position.
    GameObject& spawner = world.CreateObject("EnemySpawner");
    spawner.SetLayer(kDefaultLayer);
    spawner.AddComponent<CircleCollider>([&](CircleCollider& c) {
        c.SetRadius(enemies.circleRadius);
        // A trigger notices what enters and leaves the circle without pushing it.
        c.SetTrigger(true);
    });
    spawner.AddComponent<EnemySpawner>([&](EnemySpawner& s) {
        s._radius = enemies._radius;
        s._multiplier = enemies._multiplier;
        s._enemies = enemies.kinds;
    });
}

}  // namespace rw::content
