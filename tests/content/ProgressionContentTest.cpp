// The map's progression as the content builds it, on the real data folder: the translation names
// every shown text uses, the vignette pulse of a level-up, and the pick-ups round the mage.
#include "content/Content.hpp"

#include "content/ContentScene.hpp"
#include "content/ProgressionContent.hpp"

#include "platform/core/World.hpp"
#include "platform/render/Vignette.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/ui/UiSystem.hpp"
#include "progression/Abilities.hpp"
#include "progression/Ability.hpp"
#include "progression/Bonus.hpp"
#include "progression/Experience.hpp"
#include "records/StoreKeys.hpp"
#include "run/Pause.hpp"
#include "run/Player.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

namespace rw::test {
namespace {

// Runs the content against a store in memory, so a test can set any progress beforehand and leaves
// no database behind.
struct ContentWorld {
    World world;
    std::shared_ptr<MemoryProgressStore> store = std::make_shared<MemoryProgressStore>();

    ContentWorld() {
        ProvideGame(world, store);
        store->Set(StoreKeys::kMaxLevel, 30);
        RegisterContent(world, kData);
    }

    /// Loads Map_1 with every ability of the panel's pool unlocked.
    Abilities& Map() {
        // The load comes first because the pool is known only from the panel in the scene. The
        // keys are then set before the next frame, so code reading them from that frame on finds
        // the abilities unlocked.
        world.LoadSceneNow("Map_1");
        Abilities* panel = world.FindObjectOfType<Abilities>(true);
        for (const auto& entry : panel->_abilities) store->Set(entry->Key(), 2);
        world.RunFrames(1);
        return *panel;
    }
};

std::set<std::string> Names(const std::filesystem::path& file) {
    std::ifstream in(file);
    // The table needs a name: items() only refers to it, so calling it on a temporary would leave
    // the loop reading a destroyed object. A file that cannot be opened makes parse throw, which
    // fails the test.
    const nlohmann::json table = nlohmann::json::parse(in);
    std::set<std::string> names;
    for (const auto& [name, phrase] : table.items()) names.insert(name);
    return names;
}

TEST(ProgressionContentTest, EveryTranslationNameOfTheMapIsInEnglishAndMissingGermanIsReported) {
    ContentWorld content;
    Abilities& panel = content.Map();
    std::set<std::string> used{"Ability_Evolution", panel._levelToken.phrase};
    for (const auto& entry : panel._abilities) {
        const std::string prefix = "Ability_" + entry->Title;
        used.insert({prefix + "_Title", prefix + "_Discription", prefix + "_Upgrade"});
        // Only abilities with an evolution use these names, three for each, as in
        // Ability_Blizzard_Evolution1 to Ability_Blizzard_Evolution3.
        if (entry->EvolutionB) {
            for (int n = 1; n <= 3; ++n) used.insert(prefix + "_Evolution" + std::to_string(n));
        }
    }
    for (const LocalizedLabel* label : content.world.FindObjectsOfType<LocalizedLabel>(true)) {
        if (!label->Name().empty()) used.insert(label->Name());
    }
    ASSERT_GE(panel._abilities.size(), 8u);

    const std::set<std::string> english = Names(kData / "locale" / "en.json");
    const std::set<std::string> german = Names(kData / "locale" / "de.json");
    for (const std::string& name : used) {
        EXPECT_TRUE(english.count(name)) << "en.json lacks the translation name " << name;
        // A gap in German is only printed and does not fail the test, unlike a gap in English.
        if (!german.count(name)) std::cerr << "warning: de.json lacks the translation name " << name << "\n";
    }
}

TEST(ProgressionContentTest, TheLevelUpPulseOfTheScreenEdgesFadesBackToWhatHealthShows) {
    ContentWorld content;
    Abilities& panel = content.Map();
    Vignette& vignette = *Vignette::OfMainCamera(content.world);
    const Color rest = vignette.color;
    Experience& bar = *Experience::Instance();
    // Adding as much as GetExperience() returns is enough for a level-up, and the panel must open
    // within the call, before another frame runs.
    bar.AddExperience(static_cast<float>(bar.GetExperience()));
    ASSERT_TRUE(panel.Object().ActiveSelf());
    content.world.RunFrames(10);
    // The edge has to be visible while the choice is open; without this check the zero further
    // down would also pass if there were no pulse at all.
    EXPECT_GT(vignette.Falloff(), 0.1f);
    panel.ChooseTheAbility(0);
    content.world.RunFrames(60);
    EXPECT_EQ(vignette.Falloff(), 0);  // full health shows no edge at all
    EXPECT_EQ(vignette.color, rest);
}

TEST(ProgressionContentTest, SentAwayDuringALevelUpThePausePanelComesFirstAndThePickWaits) {
    ContentWorld content;
    Abilities& panel = content.Map();
    UiSystem& ui = *UiSystem::Of(content.world);
    Experience& bar = *Experience::Instance();
    bar.AddExperience(static_cast<float>(bar.GetExperience()));
    content.world.SetApplicationPaused(true);
    // Leaving and coming back with no frame in between must still bring up the pause panel, over
    // the level-up that is already waiting.
    content.world.SetApplicationPaused(false);
    content.world.RunFrames(1);
    ASSERT_TRUE(content.world.FindObjectOfType<Pause>(true)->IsOpen());
    EXPECT_NE(ui.Tap("Choice0"), TapResult::Pressed);  // covered by the pause panel
    EXPECT_EQ(ui.Tap("ResumeButton"), TapResult::Pressed);
    // Resuming lifts only the pause. The time scale has to stay 0 however long the player waits,
    // and returns to 1 with the pick.
    content.world.RunSeconds(1.1);
    EXPECT_FLOAT_EQ(content.world.Time().TimeScale(), 0);  // the level-up still holds the run
    EXPECT_EQ(ui.Tap("Choice0"), TapResult::Pressed);
    EXPECT_FALSE(panel.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(content.world.Time().TimeScale(), 1);
}

TEST(ProgressionContentTest, PickupsLieRoundTheMageAndFollowItAcrossTheMap) {
    ContentWorld content;
    content.Map();
    Player& mage = *content.world.FindObjectOfType<Player>();
    const auto pickups = content.world.FindObjectsOfType<Bonus>();
    ASSERT_FALSE(pickups.empty());
    for (const Bonus* bonus : pickups) {
        EXPECT_GE(glm::length(Vec2(bonus->GetTransform().Position())), 5 - 1e-4f);
    }
    // Far away at once: every pick-up drops out of the circle and comes back round the mage.
    mage.GetTransform().SetPosition({60, -40, 0});
    // The mage now stands about 72 units from the origin (the root of 60² + 40² = 5200), far more
    // than the 11 that a pick-up may be away from it.
    content.world.RunFrames(5);
    for (const Bonus* bonus : pickups) {
        const float distance = glm::distance(Vec2(bonus->GetTransform().Position()), Vec2(60, -40));
        // The ring's limits are written out here, so a change of the pick-up radii in the game's
        // tuning has to be repeated in these two checks.
        EXPECT_LE(distance, 11 + 1e-3f);
        EXPECT_GE(distance, 6 - 1e-3f);
    }
}

TEST(ProgressionContentTest, BadProgressionTuningNamesTheFileAndTheField) {
    const std::string good = R"({"experience": {"_lerp": 0.2, "_startExperience": 10, "_increase": 5},
        "pickups": {"_minRadius": 6, "radius": 11, "experience": {"_quantity": 4, "experience": 1},
                    "health": {"_quantity": 2, "_recovery": 10}},
        "magnet": {"radius": 1}, "invulnerability": {"_cooldown": 10, "_duration": 2}})";
    // The unchanged text must read, so that each refusal below comes from the one value replaced.
    EXPECT_NO_THROW(content::ProgressionSettings::Read(content::TuningFile::Parse(good, "progression.json")));
    struct Case {
        std::string from, to, message;
    };
    // The magnet case in numbers: a radius of 4 grows to 7.2, past the inner pick-up radius of 6,
    // while the good value of 1 grows to 1.8 and stays inside it.
    const Case cases[] = {
        {R"("_lerp": 0.2)", R"("_lerp": "fast")", "progression.json: experience._lerp: expected a number"},
        {R"("_lerp": 0.2)", R"("_lerp": 0)", "progression.json: experience._lerp: must lie in (0, 1]"},
        {R"("_startExperience": 10)", R"("_startExperience": 0)",
         "experience._startExperience: must be positive"},
        {R"("radius": 11)", R"("radius": 4)", "pickups.radius: must reach at least _minRadius and 5"},
        // Grown to 1.8 times, the reach would take a pick-up again where it reappears.
        {R"("radius": 1})", R"("radius": 4})", "magnet.radius: must be positive and"},
        {R"("_quantity": 2)", R"("_quantity": -2)", "pickups.health._quantity: -2 is outside 0 to 10000"},
        {R"("_duration": 2)", R"("_duration": 0)",
         "invulnerability: _cooldown and _duration must be positive"},
        {R"("magnet": {"radius": 1}, )", "", "progression.json: magnet: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = good;
        // find returns the first match, so each `from` must be unambiguous. The magnet's radius is
        // matched with its closing brace, since without it the pick-ups' 11 would match first.
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        try {
            content::ProgressionSettings::Read(content::TuningFile::Parse(text, "progression.json"));
            ADD_FAILURE() << "accepted";
        } catch (const content::TuningError& error) {
            // The message is looked for inside the whole text, so a case may leave out the file
            // name or the ending.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace rw::test
