// The mages' tuning against the maps' cameras: the mage fires only at what the player can see.
#include "content/MageSettings.hpp"
#include "content/MapSettings.hpp"
#include "platform/core/GameClock.hpp"
#include "platform/render/Camera.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace rw::content {
namespace {

namespace fs = std::filesystem;

TEST(MageSettings, EveryMageFiresOnlyAtEnemiesInsideTheNarrowestViewOfEveryMap) {
    const fs::path tuning = fs::path(RUNEWAKE_SOURCE_DIR) / "data" / "tuning";
    const std::vector<MageSettings> mages = MageSettings::ReadAll(TuningFile::Load(tuning / "mages.json"));
    // The phone held upright: the view is narrowest from side to side.
    const float aspect = Camera().aspect;
    int maps = 0;
    for (int n = 1; fs::exists(tuning / ("map_" + std::to_string(n) + ".json")); ++n, ++maps) {
        const MapSettings map =
            MapSettings::Read(TuningFile::Load(tuning / ("map_" + std::to_string(n) + ".json")), n);
        const float halfWidth = map.cameraSize * aspect;
        for (const MageSettings& mage : mages) {
            // The camera closes its share of the gap each physics step, so it trails a mage
            // running at full speed by this much, and the view ahead of the mage shrinks by it.
            const float trail =
                mage.Speed * GameClock::kFixedDeltaTime * (1 - map.cameraSpeed) / map.cameraSpeed;
            EXPECT_LE(mage._detectionRadius + trail, halfWidth)
                << mage.name << " on map " << n << ": the view ahead reaches " << halfWidth - trail;
        }
    }
    EXPECT_GE(maps, 3);
}

TEST(MageSettings, AShotThatCouldNotWorkIsRefusedNamingItsField) {
    const fs::path file = fs::path(RUNEWAKE_SOURCE_DIR) / "data" / "tuning" / "mages.json";
    std::ifstream in(file);
    const std::string tuning((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        std::string from, to, expected;
    };
    const Case cases[] = {
        {"\"blast\": {", "\"split\": {}, \"blast\": {",
         "projectile.split: a shot either bursts (blast) or splits"},
        {"\"radius\": 0.8, \"sprite\"", "\"radius\": 0, \"sprite\"", "blast.radius: must be above 0"},
        {"\"_quantity\": 6", "\"_quantity\": 0", "split._quantity: must be at least 1"},
        {"\"start\": 0.4", "\"start\": -1", "split.start: must not be below 0"},
        {"\"hitSound\": \"EmberBurst\",", "", "projectile.hitSound: missing"},
    };
    for (const Case& c : cases) {
        std::string text = tuning;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::string error = "no error";
        try {
            MageSettings::ReadAll(TuningFile::Parse(text, "mages.json"));
        } catch (const TuningError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rw::content
