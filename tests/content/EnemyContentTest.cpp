// The enemies of a map as content reads and builds them: what the tuning reader refuses, naming
// file, field, map and kind, and the real Map_1 kinds built on the real sprites.
#include "content/EnemyContent.hpp"

#include "content/ContentScene.hpp"
#include "content/MapSettings.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "run/EnemySpawner.hpp"
#include "run/Enemy_2.hpp"
#include "run/Enemy_3.hpp"
#include "run/Enemy_4.hpp"
#include "run/Enemy_5.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace rw::content {
namespace {

// Checks enemy tuning at two depths: JSON text read into settings, and settings built into
// prototypes in a world. The refusal test never makes a world; it parses text assembled from the
// string pieces below and compares whole error messages. Two tests build map 1's enemies, one to
// inspect the prototypes and load a scene with their spawner, the other to instantiate an enemy
// and follow its health bar frame by frame. The last two read the tuning files of several maps and
// hold their numbers to rules of play. Every test starts from its own data, so none depends on
// another having run.
const std::filesystem::path kData = std::filesystem::path(RUNEWAKE_SOURCE_DIR) / "data";

/// A small valid file; `kind` and `spawner` replace the first kind's fields and the spawner's.
std::string File(const std::string& kind,
                 const std::string& spawner = R"("_radius": 10, "circleRadius": 12)") {
    // Both arguments are pasted in as raw JSON members. `spawner` follows a comma, so it must hold
    // at least one member, and neither may end in a comma. The Slime kind stays valid and comes
    // first, which puts whatever a caller breaks in `kind` at index 1, the `kinds[1]` of the
    // expected messages.
    return R"({"spawner": {"_multiplier": 1, )" + spawner + R"(}, "kinds": [
        {"name": "Slime", "StartTime": 0, "StartQuantity": 3, "Increase": 1, "SpawnInNight": false,
         "Template": {"Enemy": "Enemy_1", "sprite": "enemy_slime", "walk": [0, 1], "radius": 0.4,
                      "Value": 10, "_speed": 1, "_damage": 5, "_experience": 1,
                      "death": {"colour": "#00ff00", "sound": "EnemyPop"}}},
        {"name": "Ring", )" +
           kind + R"(}]})";
}

// This holds only the members of a template, without the braces, so that a case can append `sway`
// or `members` before closing the object.
const std::string kRingTemplate = R"("Enemy": "Enemy_2", "sprite": "enemy_shroom_ring", "walk": [0, 1],
    "radius": 0.6, "Value": 30, "_speed": 1, "_damage": 5, "_experience": 1,
    "death": {"colour": "#ffffff", "sound": "EnemyPop"})";
// Unlike the ring's text this is a complete object with its braces. The nested-members case cuts
// off the last character to add one more member before closing it again.
const std::string kMember = R"({"Enemy": "Enemy_2", "sprite": "enemy_shroom", "walk": [0, 1], "radius": 0.3,
    "Value": 5, "_speed": 1, "_damage": 5, "_experience": 1, "death": {"colour": "#ffffff", "sound": "EnemyPop"}})";
// Used alone as a kind, this gives one with valid wave figures and no Template, which is itself
// one of the refused cases.
const std::string kWave = R"("StartTime": 1, "StartQuantity": 2, "Increase": 1, "SpawnInNight": true)";

// Reads the text as map 2, which is why the messages say Map_2. Only a TuningError is turned into
// text; any other exception leaves the function and fails the test. Text that is accepted gives
// "no error", which equals none of the expected messages, so a check that stops refusing is
// noticed.
std::string ErrorOf(const std::string& text) {
    try {
        MapEnemySettings::Read(TuningFile::Parse(text, "map_2_enemies.json"), 2);
    } catch (const TuningError& error) {
        return error.what();
    }
    return "no error";
}

TEST(EnemyContentTest, RefusesBadKindsNamingFileFieldMapAndKind) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string ring = "\"Template\": {" + kRingTemplate + "}";
    // Comparing whole messages also fixes which check speaks first. The template without an Enemy
    // and the one naming 'Totem' lack most other fields too, yet the message must be about Enemy.
    // A new case should therefore break one rule only, or rely on that order knowingly.
    const Case cases[] = {
        {File(R"("StartTime": 1, "StartQuantity": -2, "Increase": 1, "SpawnInNight": true, )" + ring),
         "map_2_enemies.json: kinds[1].StartQuantity: -2 is outside 0 to 10000 (a count)"},
        {File(R"("StartTime": -0.5, "StartQuantity": 2, "Increase": 1, "SpawnInNight": true, )" + ring),
         "map_2_enemies.json: kinds[1].StartTime: -0.5 is outside 0 to 600 (minutes)"},
        {File(R"("StartTime": 1, "StartQuantity": 2, "Increase": -1, "SpawnInNight": true, )" + ring),
         "map_2_enemies.json: kinds[1].Increase: -1 is outside 0 to 10000 (a count)"},
        {File(kWave + R"(, "Template": {"sprite": "enemy_shroom_ring", "radius": 0.6})"),
         "map_2_enemies.json: kinds[1].Template: Map_2, kind 'Ring': the template has no Enemy"},
        {File(kWave), "map_2_enemies.json: kinds[1].Template: Map_2, kind 'Ring': missing"},
        {File(kWave + R"(, "Template": {"Enemy": "Totem"})"),
         "map_2_enemies.json: kinds[1].Template.Enemy: Map_2, kind 'Ring': 'Totem' is no Enemy (Enemy, "
         "Enemy_1, Enemy_2, Enemy_3, Enemy_4 or Enemy_5)"},
        {File(kWave +
              R"(, "Template": {"Enemy": "Enemy_4", "sprite": "enemy_beetle", "walk": [0, 1], "radius": 0.4,
              "Value": 9, "_speed": 1, "_damage": 5, "_experience": 1, "death": {"colour": "#ffffff", "sound": "EnemyPop"}})"),
         "map_2_enemies.json: kinds[1].Template.charge: Map_2, kind 'Ring': an Enemy_4 needs its charge"},
        {File(kWave + ", \"Template\": {" + kRingTemplate + R"(, "sway": {"angle": 30, "rate": 0}})"),
         "map_2_enemies.json: kinds[1].Template.sway: Map_2, kind 'Ring': only an Enemy_5 sways"},
        {File(
             kWave +
             R"(, "Template": {"Enemy": "Enemy_5", "sprite": "enemy_wolf", "walk": [0, 1], "radius": 0.3, "Value": 9,
              "_speed": 1, "_damage": 5, "_experience": 1, "sway": {"angle": 90, "rate": 0},
              "death": {"colour": "#ffffff", "sound": "EnemyPop"}})"),
         "map_2_enemies.json: kinds[1].Template.sway.angle: Map_2, kind 'Ring': must be below 80 degrees"},
        {File(kWave + ", \"Template\": {" + kRingTemplate +
              R"(, "members": {"scale": 1, "places": [{"at": [0, 0]}], "template": )" +
              kMember.substr(0, kMember.size() - 1) + R"(, "members": {}}}})"),
         "map_2_enemies.json: kinds[1].Template.members.template.members: Map_2, kind 'Ring': a member "
         "cannot "
         "have members"},
        {File(kWave + ", " + ring, R"("_radius": 10, "circleRadius": 9)"),
         "map_2_enemies.json: spawner.circleRadius: Map_2: must be larger than _radius"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after one fails.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message);

    // And the same kind, well formed, reads with its members.
    const MapEnemySettings good = MapEnemySettings::Read(
        TuningFile::Parse(File(kWave + ", \"Template\": {" + kRingTemplate +
                               R"(, "members": {"scale": 0.8, "places": [{"at": [-0.3, 0]}, {"at": [0.3, 0]}],
                                        "template": )" +
                               kMember + "}}"),
                          "map_2_enemies.json"),
        2);
    // Stops the test here if a kind was lost, because the lines below index the second one.
    ASSERT_EQ(good.kinds.size(), 2u);
    EXPECT_TRUE(good.kinds[1].SpawnInNight);
    // The two places share a single member template: the places are counted here, and the template
    // is the one entry read on the next line.
    EXPECT_EQ(good.kinds[1].Template.memberPlaces.size(), 2u);
    EXPECT_EQ(good.kinds[1].Template.member.at(0).sprite, "enemy_shroom");
}

TEST(EnemyContentTest, Map1SendsSevenKindsBuiltForTheEnemyLayerWithTheirDeathEffects) {
    World world;
    // Physics, the standard materials and the sprites are put into the world before the enemies
    // are loaded, since the prototypes carry colliders, rigidbodies and pictures.
    PhysicsWorld::Install(world);
    Material::RegisterStandard(world.GetResources());
    world.Provide(std::make_shared<SpriteLibrary>()).LoadDirectory(kData / "sprites");
    const std::optional<MapEnemies> map = LoadMapEnemies(world, kData / "tuning", 1);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->kinds.size(), 7u);
    // The same rule the reader enforces: a circleRadius that is not larger than _radius is
    // refused.
    EXPECT_GT(map->circleRadius, map->_radius);

    int byNight = 0;
    int groups = 0;
    for (const EnemySettings& kind : map->kinds) {
        const GameObject* prototype = kind.Template.Get();
        ASSERT_NE(prototype, nullptr);
        // Adds the prototype's name to any failure below, which would otherwise not tell which of
        // the seven kinds it concerns.
        SCOPED_TRACE(prototype->Name());
        // Asking for the base type finds whichever enemy class the kind uses; the dynamic casts
        // below then tell the classes apart.
        const Enemy* enemy = prototype->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_TRUE(prototype->CompareTag("Enemy"));
        EXPECT_EQ(prototype->Layer(), 6);
        ASSERT_TRUE(enemy->_effectDeath);
        EXPECT_GT(enemy->_effectDeath->duration, 0);  // it times the reuse
        // The effect belongs to a prototype, so its object has to be inactive until an enemy dies.
        EXPECT_FALSE(enemy->_effectDeath->Object().ActiveSelf());
        // Dashers feel the mage by trigger; the others collide.
        EXPECT_EQ(prototype->GetComponent<CircleCollider>()->IsTrigger(),
                  dynamic_cast<const Enemy_3*>(enemy) != nullptr);
        // Every enemy is crowd: simulated simply while far out of the view.
        EXPECT_TRUE(prototype->GetComponent<Rigidbody>()->Crowd());
        byNight += kind.SpawnInNight ? 1 : 0;
        if (const auto* group = dynamic_cast<const Enemy_2*>(enemy)) {
            ++groups;
            ASSERT_EQ(group->_enemies.size(), 3u);
            // Members hang under the group's own transform and are inactive in the prototype.
            // Their own lists must be empty, in line with the reader's rule that a member cannot
            // have members.
            for (const Ref<Enemy_2>& member : group->_enemies) {
                EXPECT_EQ(member->GetTransform().Parent(), &prototype->GetTransform());
                EXPECT_FALSE(member->Object().ActiveSelf());
                EXPECT_TRUE(member->_enemies.empty());
            }
        }
    }
    EXPECT_EQ(byNight, 2);
    EXPECT_EQ(groups, 1);

    // The builder captures `map` by reference, so the scene has to be loaded while `map` is still
    // in scope.
    world.RegisterScene("Map_1", 1, [&](World& w) { BuildEnemySpawner(w, *map); });
    world.LoadSceneNow("Map_1");
    const EnemySpawner* spawner = world.FindObjectOfType<EnemySpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->GetTransform().Position(), Vec3(0, 0, 0));
    EXPECT_EQ(spawner->_enemies.size(), 7u);
    EXPECT_TRUE(spawner->GetComponent<CircleCollider>()->IsTrigger());
    EXPECT_EQ(spawner->GetComponent<CircleCollider>()->Radius(), map->circleRadius);
}

TEST(EnemyContentTest, AHealthBarFollowsEveryHitAndHealOfItsEnemyAndOfACopyOfIt) {
    test::ContentScene scene;
    World& world = scene.world;
    const std::optional<MapEnemies> map = LoadMapEnemies(world, kData / "tuning", 1);
    ASSERT_TRUE(map);
    const Enemy* barred = nullptr;
    // If several kinds carry a bar, the last one is used; if none does, the assertion below ends
    // the test.
    for (const EnemySettings& kind : map->kinds) {
        const Enemy* enemy = kind.Template->GetComponent<Enemy>();
        if (enemy && enemy->_healthbar) barred = enemy;
    }
    ASSERT_NE(barred, nullptr);
    // The fill's width and place as a share of the full bar, and the share its enemy has left.
    const auto shown = [](const Enemy& e) {
        // A fill scale of 16 counts as the whole bar. The position check keeps the left edge fixed
        // while the fill shrinks: at scale 8 the share is 0.5 and the centre must lie at -0.25, so
        // with half its width, 0.25, to the left, the edge is at -0.5, just where it is for a full
        // bar.
        const Transform& fill = e._healthbar->GetTransform().Child(0);
        EXPECT_NEAR(fill.LocalPosition().x, -(1 - fill.LocalScale().x / 16) * 0.5f, 1e-5);
        return fill.LocalScale().x / 16;
    };
    const auto left = [](const Enemy& e) { return e.Value / e._maxHealth; };

    Enemy& enemy = world.Instantiate(*barred);
    // A frame is run after each change before the bar is read, so the test asks only that the bar
    // is right by the next frame.
    world.Frame(1.0f / 60);
    EXPECT_EQ(shown(enemy), 1);
    const float full = enemy._maxHealth;
    enemy.TakeDamage(full / 2);
    world.Frame(1.0f / 60);
    EXPECT_NEAR(shown(enemy), 0.5f, 1e-5);

    // A copy of the wounded enemy shows what it has left, and its hits show on it alone.
    Enemy& copy = world.Instantiate(enemy);
    world.Frame(1.0f / 60);
    EXPECT_NEAR(shown(copy), 0.5f, 1e-5);
    // The copy begins at half, so losing a quarter of its maximum brings it to about 0.25, while
    // the original must still show 0.5. A copy whose bar still followed the first enemy would fail
    // one of the two checks.
    copy.TakeDamage(copy._maxHealth / 4);
    world.Frame(1.0f / 60);
    EXPECT_NEAR(shown(copy), left(copy), 1e-5);
    EXPECT_NEAR(shown(enemy), 0.5f, 1e-5);

    // Healed full and hit the same again: the bar goes back to the share it showed before.
    enemy.Heal(0, 100);
    world.Frame(1.0f / 60);
    EXPECT_EQ(shown(enemy), 1);
    enemy.TakeDamage(full / 2);
    world.Frame(1.0f / 60);
    EXPECT_NEAR(shown(enemy), 0.5f, 1e-5);
}

TEST(EnemyContentTest, TheWastesAndThePeaksSendAChargerAndANightHunterOfTheirOwn) {
    World world;
    PhysicsWorld::Install(world);
    Material::RegisterStandard(world.GetResources());
    world.Provide(std::make_shared<SpriteLibrary>()).LoadDirectory(kData / "sprites");
    // The sprites of map 1 serve as the mark of a shared kind: below, a kind whose sprite is not
    // in this set counts as the map's own.
    std::set<std::string> meadowSprites;
    for (const EnemyKindSettings& kind :
         MapEnemySettings::Read(TuningFile::Load(kData / "tuning" / "map_1_enemies.json"), 1).kinds) {
        meadowSprites.insert(kind.Template.sprite);
    }
    for (const int map : {2, 3}) {
        SCOPED_TRACE("Map_" + std::to_string(map));
        const MapEnemySettings settings = MapEnemySettings::Read(
            TuningFile::Load(kData / "tuning" / ("map_" + std::to_string(map) + "_enemies.json")), map);
        // Building from the settings just read, rather than loading the file again, lets the loop
        // pair `settings.kinds[i]` with `built.kinds[i]`. The pointers kept below point into these
        // prototypes and are used only within this pass.
        const MapEnemies built = BuildMapEnemies(world, settings, map);
        std::set<std::string> ownSprites;
        const Enemy_4* charger = nullptr;
        const Enemy_5* nightHunter = nullptr;
        for (std::size_t i = 0; i < settings.kinds.size(); ++i) {
            const EnemyKindSettings& kind = settings.kinds[i];
            // Skipping instead of filtering the list keeps the index in step with the built kinds.
            // A charger or night hunter that reuses a map 1 sprite is passed over here and does
            // not satisfy the checks below.
            if (meadowSprites.count(kind.Template.sprite)) continue;
            ownSprites.insert(kind.Template.sprite);
            EXPECT_NE(kind.Template.deathSound, "EnemyPop") << kind.name;
            const GameObject& prototype = *built.kinds[i].Template.Get();
            if (const auto* c = prototype.GetComponent<Enemy_4>()) charger = c;
            if (const auto* w = prototype.GetComponent<Enemy_5>(); w && kind.SpawnInNight) nightHunter = w;
        }
        EXPECT_GE(ownSprites.size(), 2u);
        ASSERT_NE(charger, nullptr);
        ASSERT_NE(nightHunter, nullptr);
        // The charger's tuned charge reaches the prototype, and its dash outruns a running mage.
        EXPECT_GT(charger->_chargeRange, 0);
        EXPECT_GT(charger->_dashSpeed, 4);
        EXPECT_GT(charger->_dashSeconds, 0);
        EXPECT_GT(nightHunter->_swayAngle, 0);
        EXPECT_GT(nightHunter->_speed, 0);
    }
}

TEST(EnemyContentTest, EveryMapsEnemiesEnterJustOutsideTheViewAndOneKindCatchesASlowMage) {
    // A mage strolling at half pace or less must be caught by something.
    constexpr float kSlowWalk = 2.3f;
    for (const int map : {1, 2, 3}) {
        SCOPED_TRACE("Map_" + std::to_string(map));
        const std::string number = std::to_string(map);
        const MapSettings view =
            MapSettings::Read(TuningFile::Load(kData / "tuning" / ("map_" + number + ".json")), map);
        const MapEnemySettings enemies = MapEnemySettings::Read(
            TuningFile::Load(kData / "tuning" / ("map_" + number + "_enemies.json")), map);
        // The view's corners are its farthest points from the mage in the middle.
        const float corner = std::hypot(view.cameraSize * Camera().aspect, view.cameraSize);
        EXPECT_GT(enemies._radius, corner);
        // The upper bound keeps enemies from starting so far out that they take long to come into
        // view.
        EXPECT_LT(enemies._radius, corner + 1.5f);
        bool catcher = false;
        for (const EnemyKindSettings& kind : enemies.kinds) {
            // Either speed is enough, so a kind that walks slowly still counts if its dash is
            // faster than the stroll.
            catcher = catcher || kind.Template._speed > kSlowWalk || kind.Template.dashSpeed > kSlowWalk;
        }
        EXPECT_TRUE(catcher);
    }
}

}  // namespace
}  // namespace rw::content
