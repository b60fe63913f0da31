// The table of every map's coin multiplier is there from program start, before any menu.
#include "meta/MenuController.hpp"

#include "content/Content.hpp"
#include "content/Tuning.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/SpriteLibrary.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace rw::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own copy of the tuning folder, so maps can be added without touching the
// source tree; sprites are read straight from the source data.
class CoinMultipliers : public ::testing::Test {
protected:
    CoinMultipliers() {
        const fs::path data = fs::path(RUNEWAKE_SOURCE_DIR) / "data";
        // The process id keeps test processes running at the same time out of each other's folder.
        assets = fs::temp_directory_path() / ("runewake-multipliers-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would add stray maps.
        fs::remove_all(assets);
        fs::create_directories(assets);
        fs::copy(data / "tuning", assets / "tuning", fs::copy_options::recursive);
        Material::RegisterStandard(world.GetResources());
        world.Provide(std::make_shared<SpriteLibrary>()).LoadDirectory(data / "sprites");
    }
    ~CoinMultipliers() override {
        // The table is static and outlives the fixture, so it is emptied for the next test.
        MenuController::_coinMultiplier.clear();
        fs::remove_all(assets);
    }
    /// map_<number>.json: the first map's tuning with another multiplier.
    void AddMap(int number, const std::string& multiplier) {
        std::ifstream first(assets / "tuning" / "map_1.json");
        std::string text{std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>()};
        const std::string field = "\"coinMultiplier\": 1,";
        // The field must appear in map_1.json with exactly this spelling and spacing; otherwise
        // find gives npos and replace throws std::out_of_range.
        text.replace(text.find(field), field.size(), "\"coinMultiplier\": " + multiplier + ",");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // RegisterContent reads it.
        std::ofstream(assets / "tuning" / ("map_" + std::to_string(number) + ".json")) << text;
    }

    World world;
    fs::path assets;
};

TEST_F(CoinMultipliers, EveryMapsMultiplierIsThereOnceContentIsRegistered) {
    AddMap(2, "1.5");
    AddMap(3, "2.25");
    RegisterContent(world, assets);
    EXPECT_EQ(MenuController::_coinMultiplier, (std::vector<float>{1, 1.5f, 2.25f}));
    // Map numbers start at 1, so map 3 is entry 2 of the table; 4 and 0 fall outside it and give
    // nullopt.
    EXPECT_EQ(MenuController::CoinMultiplierOf(3), 2.25f);
    EXPECT_EQ(MenuController::CoinMultiplierOf(4), std::nullopt);
    EXPECT_EQ(MenuController::CoinMultiplierOf(0), std::nullopt);
}

TEST_F(CoinMultipliers, ANegativeMultiplierIsRefusedNamingTheFileAndField) {
    AddMap(2, "-1");
    try {
        RegisterContent(world, assets);
        // Reached only if nothing was thrown; an exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "a negative multiplier was accepted";
    } catch (const content::TuningError& error) {
        EXPECT_NE(std::string(error.what()).find("map_2.json: coinMultiplier"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace rw::test
