#include "content/Content.hpp"

#include "content/BeamZoneAbilities.hpp"
#include "content/CompanionAbilities.hpp"
#include "content/EnemyContent.hpp"
#include "content/Layers.hpp"
#include "content/MapScene.hpp"
#include "content/MenuScene.hpp"
#include "content/ProgressionContent.hpp"
#include "content/SkyStrikeAbilities.hpp"
#include "meta/MenuController.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/PhysicsWorld.hpp"

#include <memory>
#include <optional>
#include <string>

namespace rw {
namespace {

/// What the scene builders share for the life of the program.
struct ContentLibrary {
    content::PrototypeSet prototypes;
    std::vector<content::MapSettings> maps;
    std::vector<std::optional<content::MapEnemies>> enemies;  // per map, as `maps`
};

}  // namespace

void RegisterContent(World& world, const std::filesystem::path& assets) {
    using namespace content;
    const std::filesystem::path tuning = assets / "tuning";
    auto library = std::make_shared<ContentLibrary>();
    const std::vector<MageSettings> mages = MageSettings::ReadAll(TuningFile::Load(tuning / "mages.json"));
    library->prototypes = BuildPrototypes(world, mages);
    library->prototypes.progression = BuildProgressionPrototypes(
        world, ProgressionSettings::Read(TuningFile::Load(tuning / "progression.json")));
    for (const Ref<GameObject>& ability : BuildBeamZoneAbilities(world, tuning).All())
        library->prototypes.progression.abilities.push_back(ability);
    for (const Ref<GameObject>& ability : BuildCompanionAbilities(world, tuning).All())
        library->prototypes.progression.abilities.push_back(ability);
    for (const Ref<GameObject>& ability : BuildSkyStrikeAbilities(world, tuning).All())
        library->prototypes.progression.abilities.push_back(ability);
    for (int number = 1; std::filesystem::exists(tuning / ("map_" + std::to_string(number) + ".json")); ++number) {
        library->maps.push_back(
            MapSettings::Read(TuningFile::Load(tuning / ("map_" + std::to_string(number) + ".json")), number));
        library->enemies.push_back(LoadMapEnemies(world, tuning, number));
    }
    if (library->maps.empty()) throw TuningError((tuning / "map_1.json").string() + ": cannot be read");
    // The game-over screen pays by these; the menu refills them with the same values.
    MenuController::_coinMultiplier.clear();
    for (const MapSettings& map : library->maps) MenuController::_coinMultiplier.push_back(map.coinMultiplier);
    if (PhysicsWorld* physics = world.Service<PhysicsWorld>()) ApplyCollisionMatrix(*physics);

    for (const MapSettings& map : library->maps) {
        world.RegisterScene("Map_" + std::to_string(map.number), map.number, [library, number = map.number](World& w) {
            BuildMapScene(w, library->maps[static_cast<std::size_t>(number - 1)], library->prototypes);
            const auto& enemies = library->enemies[static_cast<std::size_t>(number - 1)];
            if (enemies) BuildEnemySpawner(w, *enemies);
        });
    }
    RegisterMenuScene(world, tuning, library->maps, mages, library->prototypes.progression.abilities);
}

}  // namespace rw
