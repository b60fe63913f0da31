// Every value a map's tuning file holds reaches the object it tunes: each real map is built by the
// content from data/tuning, and its objects are compared with the file read as plain JSON, not
// through the settings reader the builder uses, so a value read but never applied shows here.
#include "content/Content.hpp"

#include "content/ContentScene.hpp"
#include "effects/Conveyor.hpp"
#include "effects/Direction.hpp"
#include "effects/Ground.hpp"
#include "meta/MenuController.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "progression/Ability.hpp"
#include "records/CoinMultipliers.hpp"
#include "run/CameraController.hpp"
#include "run/CameraZoom.hpp"
#include "run/GameController.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace rw::test {
namespace {

using nlohmann::json;

// Compares built game objects with the raw JSON of the maps' tuning files. For each map the first
// test loads the scene in a fresh GameWorld, runs one frame, checks the objects' fields against
// the file and then drives the camera zoom through simulated time. The second loads the menu once
// and checks its record of each map against the same files. Both go through RawTuning and the
// small converters, so a fault in the settings reader cannot hide itself by appearing on both
// sides.
constexpr int kMaps = 3;

// Comments are allowed in the tuning files, so the parser is told to skip them. A missing file
// reads as empty input, which makes the parser throw and fails the test.
json RawTuning(int number) {
    std::ifstream file(kData / "tuning" / ("map_" + std::to_string(number) + ".json"));
    return json::parse(file, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
}

float F(const json& value) {
    return value.get<float>();
}

// Takes "#rrggbb" or "#rrggbbaa"; the pairs start at 1, 3 and 5, and at 7 only when the text is
// nine characters long. "#336699" gives 51/255 = 0.2, then 0.4 and 0.6, with alpha 1.
Color RawColour(const json& value) {
    const std::string text = value.get<std::string>();
    const auto channel = [&](std::size_t at) {
        return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

struct GameWorld {
    World world;

    GameWorld() {
        // The services and the content's scenes are registered here, so a test can load a scene by
        // name straight away. The store is new and in memory, so no progress passes from one
        // GameWorld to the next.
        ProvideGame(world, std::make_shared<MemoryProgressStore>());
        RegisterContent(world, kData);
    }

    template <typename T>
    T& Only() {
        const std::vector<T*> found = world.FindObjectsOfType<T>(true);
        // A reference has to be returned, so a wrong count throws instead of using a test macro.
        // Two objects fail just as none does, which also catches a component that is built twice.
        if (found.size() != 1) throw std::runtime_error("expected one " + std::string(typeid(T).name()));
        return *found.front();
    }
};

TEST(MapTuning, EachMapsBuiltObjectsHoldItsTunedValues) {
    for (int number = 1; number <= kMaps; ++number) {
        SCOPED_TRACE("map_" + std::to_string(number) + ".json");
        const json tuning = RawTuning(number);
        // This and the other JSON references point into `tuning`, which must outlive them. `at`
        // throws on a missing key, so a renamed field fails the test instead of reading as a
        // default.
        const json& camera = tuning.at("camera");
        GameWorld game;
        game.world.LoadSceneNow("Map_" + std::to_string(number));
        game.world.RunFrames(1);

        EXPECT_EQ(game.Only<GameController>()._extraLives, tuning.at("_extraLives").get<int>());
        // A map with no recorded multiplier comes out as -1 and so fails the comparison with the
        // tuned value.
        EXPECT_FLOAT_EQ(CoinMultipliers::Of(number).value_or(-1), F(tuning.at("coinMultiplier")));

        const Ground& ground = game.Only<Ground>();
        EXPECT_FLOAT_EQ(ground.scale, F(tuning.at("groundTile")));
        const SpriteRenderer* groundPicture = ground.GetComponent<SpriteRenderer>();
        ASSERT_TRUE(groundPicture && groundPicture->sprite);
        EXPECT_EQ(groundPicture->sprite->name, tuning.at("ground").get<std::string>());

        EXPECT_FLOAT_EQ(game.Only<CameraController>()._speed, F(camera.at("_speed")));
        const Camera& view = game.Only<Camera>();
        EXPECT_FLOAT_EQ(view.orthographicSize, F(camera.at("size")));
        EXPECT_EQ(view.backgroundColor, RawColour(camera.at("background")));
        // The far crowd's settings reach the physics world.
        const PhysicsWorld& physics = *game.world.Service<PhysicsWorld>();
        const json& far = camera.at("farCrowd");
        const PhysicsWorld::CrowdDetail& detail = physics.GetCrowdDetail();
        EXPECT_EQ(detail.enabled, far.at("on").get<bool>());
        EXPECT_FLOAT_EQ(detail.margin, F(far.at("margin")));
        EXPECT_FLOAT_EQ(detail.hysteresis, F(far.at("hysteresis")));
        EXPECT_FLOAT_EQ(detail.guestReach, F(far.at("guestReach")));

        ASSERT_EQ(game.world.FindObjectsOfType<Direction>(true).size(), 1u);
        EXPECT_FLOAT_EQ(game.Only<Direction>()._magnitude, F(tuning.at("direction").at("_magnitude")));

        const std::vector<Conveyor*> conveyors = game.world.FindObjectsOfType<Conveyor>(true);
        const json& tunedConveyors = tuning.at("conveyors");
        ASSERT_EQ(conveyors.size(), tunedConveyors.size());
        // Conveyors are paired with the file by index, so this also relies on the world returning
        // them in the order the file lists them.
        for (std::size_t i = 0; i < conveyors.size(); ++i) {
            SCOPED_TRACE("conveyor " + std::to_string(i));
            const json& tuned = tunedConveyors.at(i);
            const Transform& t = conveyors[i]->GetTransform();
            EXPECT_FLOAT_EQ(t.Position().x, F(tuned.at("position").at(0)));
            EXPECT_FLOAT_EQ(t.Position().y, F(tuned.at("position").at(1)));
            // The file holds degrees, turning anticlockwise. The object's up direction is compared
            // rather than its angle: a rotation of 90 must give (-1, 0), and angles a full turn
            // apart count as equal.
            const float radians = F(tuned.at("rotation")) * 3.14159265f / 180.0f;
            EXPECT_NEAR(t.Up().x, -std::sin(radians), 1e-5f);
            EXPECT_NEAR(t.Up().y, std::cos(radians), 1e-5f);
            EXPECT_FLOAT_EQ(conveyors[i]->_magnitude, F(tuned.at("_magnitude")));
            // The pushing circle is the object's one-unit collider scaled to the tuned radius.
            EXPECT_FLOAT_EQ(t.LossyScale().x * 0.5f, F(tuned.at("radius")));
        }

        // The zoom starts at the camera's size, reaches the zoomed-out size in the tuned time and
        // comes back in the same time.
        CameraZoom& zoom = game.Only<CameraZoom>();
        const float size = F(camera.at("size"));
        const float out = F(camera.at("zoomedOutSize"));
        const double seconds = F(camera.at("zoomSeconds"));
        EXPECT_FLOAT_EQ(zoom._size, size);
        CameraZoom::ZoomOut();
        // At four fifths of the time the size must still be strictly between its two ends, which
        // catches a zoom that jumps or finishes too early.
        game.world.RunSeconds(seconds * 0.8);
        EXPECT_GT(zoom._size, size);
        EXPECT_LT(zoom._size, out);
        // The extra 0.05 seconds allows for whole frames not adding up to the exact time. With a
        // zoom of 2 seconds, 1.6 and then 0.45 are run, and the size must have stopped at the
        // target and not gone past it.
        game.world.RunSeconds(seconds * 0.2 + 0.05);
        EXPECT_FLOAT_EQ(zoom._size, out);
        // Zooming in starts only after the full size has been reached, so the way back covers the
        // whole distance and its timing can be checked in the same way.
        CameraZoom::ZoomIn();
        game.world.RunSeconds(seconds * 0.8);
        EXPECT_GT(zoom._size, size);
        game.world.RunSeconds(seconds * 0.2 + 0.05);
        EXPECT_FLOAT_EQ(zoom._size, size);
    }
}

TEST(MapTuning, TheMenusMapRecordsHoldEachMapsTunedValues) {
    GameWorld game;
    game.world.LoadSceneNow("Menu");
    game.world.RunFrames(1);
    const MenuController& menu = game.Only<MenuController>();
    // Has to stop the test on a mismatch, because the loop indexes the menu's list by map number.
    ASSERT_EQ(menu._maps.size(), static_cast<std::size_t>(kMaps));
    for (int number = 1; number <= kMaps; ++number) {
        SCOPED_TRACE("map_" + std::to_string(number) + ".json");
        const json tuning = RawTuning(number);
        // Map numbers start at 1 and the list at 0, so map 1 is entry 0.
        const Map& map = menu._maps[static_cast<std::size_t>(number - 1)];
        ASSERT_TRUE(map.Sprite);
        EXPECT_EQ(map.Sprite->name, tuning.at("picture").get<std::string>());
        EXPECT_FLOAT_EQ(map.CoinMultiplier, F(tuning.at("coinMultiplier")));
        // The lookup by number takes the map number itself, not the list index, and is checked
        // apart from the record because it could go wrong on its own.
        EXPECT_FLOAT_EQ(MenuController::CoinMultiplierOf(number).value_or(-1),
                        F(tuning.at("coinMultiplier")));
        EXPECT_EQ(map.Stars, tuning.at("Stars").get<std::vector<std::int32_t>>());
        // Titles are gathered in list order and compared as a whole, so a missing, extra or
        // reordered ability fails. An empty reference becomes "(none)", which shows in the failure
        // message instead of being dereferenced.
        std::vector<std::string> titles;
        for (const Ref<Ability>& ability : map.NewAbilities)
            titles.push_back(ability ? ability->Title : "(none)");
        EXPECT_EQ(titles, tuning.at("NewAbilities").get<std::vector<std::string>>());
    }
}

}  // namespace
}  // namespace rw::test
