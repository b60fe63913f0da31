#include "content/Content.hpp"

#include "content/Art.hpp"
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
#include "platform/render/SpriteLibrary.hpp"

#include <algorithm>
#include <functional>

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
    content::NightSettings night;
};

// The largest n of the tuning folder's map_<n>.json files, 0 when there is none.
int HighestMapNumber(const std::filesystem::path& tuning) {
    int highest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tuning, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 10 || name.rfind("map_", 0) != 0 || name.substr(name.size() - 5) != ".json")
            continue;
        const std::string digits = name.substr(4, name.size() - 9);
        if (digits.empty() || digits.size() > 3 || digits[0] == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        highest = std::max(highest, std::stoi(digits));
    }
    return highest;
}

}  // namespace

void RegisterContent(World& world, const std::filesystem::path& assets) {
    using namespace content;
    const std::filesystem::path tuning = assets / "tuning";
    // Sprite names in tuning are checked where they are written, so the message names the field.
    const SpriteLibrary* sprites = world.Service<SpriteLibrary>();
    // A sound file deleted from a data folder that has sounds is a broken installation, not a
    // quieter game.
    std::error_code noSounds;
    // A world without a sound library (the content's tests) has none of them loaded.
    const bool sounds =
        std::filesystem::is_directory(assets / "sounds", noSounds) &&
        std::any_of(ContentSounds().begin(), ContentSounds().end(),
                    [&world](std::string_view name) { return FindSound(world, name) != nullptr; });
    if (sounds) {
        for (const std::string_view name : ContentSounds()) {
            if (!FindSound(world, name))
                throw TuningError("sounds/" + std::string(name) + ".sound: missing (the game plays it)");
        }
    }
    const AssetCheckScope soundCheck(
        AssetKind::Sound, sounds ? std::function<bool(std::string_view)>([&world](std::string_view name) {
            return FindSound(world, name) != nullptr;
        })
                                 : nullptr);
    const AssetCheckScope spriteCheck(
        AssetKind::Sprite, sprites ? std::function<bool(std::string_view)>(
                                         [sprites](std::string_view name) { return sprites->Has(name); })
                                   : nullptr);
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
    library->night = NightSettings::Read(TuningFile::Load(tuning / "night.json"));
    // Maps are numbered from 1 without gaps; a missing one in the middle must not quietly take
    // every map after it away.
    const int lastMap = HighestMapNumber(tuning);
    for (int number = 1; number <= std::max(lastMap, 1); ++number) {
        library->maps.push_back(MapSettings::Read(
            TuningFile::Load(tuning / ("map_" + std::to_string(number) + ".json")), number));
        library->enemies.push_back(LoadMapEnemies(world, tuning, number));
    }
    // The game-over screen pays by these; the menu refills them with the same values.
    MenuController::_coinMultiplier.clear();
    for (const MapSettings& map : library->maps)
        MenuController::_coinMultiplier.push_back(map.coinMultiplier);
    if (PhysicsWorld* physics = world.Service<PhysicsWorld>()) ApplyCollisionMatrix(*physics);

    for (const MapSettings& map : library->maps) {
        world.RegisterScene("Map_" + std::to_string(map.number), map.number,
                            [library, number = map.number](World& w) {
                                BuildMapScene(w, library->maps[static_cast<std::size_t>(number - 1)],
                                              library->night, library->prototypes);
                                const auto& enemies = library->enemies[static_cast<std::size_t>(number - 1)];
                                if (enemies) BuildEnemySpawner(w, *enemies);
                            });
    }
    RegisterMenuScene(world, tuning, library->maps, mages, library->prototypes.progression.abilities);
}

}  // namespace rw
