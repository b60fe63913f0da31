/*
 * Checks that the choices made in the settings panel are applied at once and come back on a later
 * start. Sound switches go through the menu to the progress store and the mixer, while the
 * language goes to a SettingsFile of its own on disk. The tests imitate a restart by opening the
 * menu again, or by building a second SettingsFile on the same path. The remaining cases feed that
 * class damaged, shared or partly unknown files and look at what is left on disk.
 */
#include "MenuScene.hpp"

#include "meta/LanguageSettings.hpp"
#include "meta/SettingsFile.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "records/StoreKeys.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace rw::test {
namespace {

// For the two sound switches, on means muted; the stored value runs the other way, with 0 for
// muted and 1 for audible.
bool On(const MenuScene& menu, const std::string& toggle) {
    return menu.Named(toggle).GetComponent<Toggle>()->IsOn();
}
float Level(const MenuScene& menu, const char* parameter) {
    return AudioMixer::Of(menu.world)->GetFloat(parameter).value();
}

TEST(AudioSettings, AnEmptyStoreLeavesBothSwitchesOffAndTheMixerFull) {
    MenuScene menu;
    menu.Open();
    EXPECT_FALSE(On(menu, "VfxToggle"));
    EXPECT_FALSE(On(menu, "MusicToggle"));
    EXPECT_EQ(Level(menu, "VFX"), 0);
    EXPECT_EQ(Level(menu, "Music"), 0);
    // Showing the switches must not write their keys, so an untouched setting stays absent from
    // the store.
    EXPECT_FALSE(menu.store.Has(StoreKeys::kVfx));
    EXPECT_FALSE(menu.store.Has(StoreKeys::kMusic));
}

TEST(AudioSettings, MutingStoresZeroAndHoldsAfterARestartUnmutingStoresOne) {
    MenuScene menu;
    menu.Open();
    ASSERT_TRUE(menu.Tap("SettingsButton"));  // the switches sit in the settings panel
    ASSERT_TRUE(menu.Tap("VfxToggle"));
    // The default of 1 makes the check meaningful: a missing key would give 1, so 0 has to have
    // been stored.
    EXPECT_EQ(menu.store.Get(StoreKeys::kVfx, 1), 0);
    EXPECT_EQ(Level(menu, "VFX"), AudioSettings::kMuted);
    EXPECT_EQ(Level(menu, "Music"), 0);

    // A new start with the same store: the mixer starts from full and is muted at creation.
    AudioMixer::Of(menu.world)->SetFloat("VFX", 0);
    menu.Open();
    EXPECT_TRUE(On(menu, "VfxToggle"));
    EXPECT_FALSE(On(menu, "MusicToggle"));
    // Without resetting the mixer above, this would also pass on the level left over from the tap.
    EXPECT_EQ(Level(menu, "VFX"), AudioSettings::kMuted);

    // The reload built the menu anew with its panel closed, so it has to be opened again before
    // tapping.
    ASSERT_TRUE(menu.Tap("SettingsButton"));
    ASSERT_TRUE(menu.Tap("VfxToggle"));
    EXPECT_EQ(menu.store.Find(StoreKeys::kVfx), 1);
    EXPECT_EQ(Level(menu, "VFX"), 0);
    ASSERT_TRUE(menu.Tap("MusicToggle"));
    EXPECT_EQ(menu.store.Find(StoreKeys::kMusic), 0);
    EXPECT_EQ(Level(menu, "Music"), AudioSettings::kMuted);
}

/// The menu's own language switch over the fixture's English and German texts.
struct LanguageMenu : MenuScene {
    TempDir data;
    // The base class has already set up the world, and the folder is declared just above because
    // its path is used here. Provided before Build, so the menu works on this file.
    SettingsFile& file = world.Provide(std::make_shared<SettingsFile>(data / "settings.json"));
    LanguageSettings* switcher = nullptr;

    // Returns void because ASSERT_NE needs that. A failure ends this function but not the test
    // that called it.
    void Build() {
        Open();
        switcher = world.FindObjectOfType<LanguageSettings>(true);
        ASSERT_NE(switcher, nullptr);
    }
};

TEST(LanguageSettings, SwitchingSpeaksTheNewLanguageAtOnceAndRemembersIt) {
    LanguageMenu menu;
    menu.Build();
    EXPECT_TRUE(On(menu, "LanguageEnglish"));
    EXPECT_FALSE(std::filesystem::exists(menu.data / "settings.json"));  // showing writes nothing

    // Sets the toggle directly, so the settings panel need not be open as it must for a tap.
    menu.Named("LanguageGerman").GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_EQ(menu.Texts().Language(), "de");
    // The service changes language at once; the labels on screen are checked after a frame.
    menu.Frames(1);
    EXPECT_EQ(menu.TextOf("MapTitle"), "Karte 1");
    // A second object reads the path afresh, which shows the choice reached the disk and not only
    // memory.
    EXPECT_EQ(SettingsFile(menu.data / "settings.json").Language(), "de");
}

// One way to spoil the settings: make puts something unusable at the path it is given, and the
// name becomes part of the test name.
struct BadSettings {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* problem;  // what the warning says is wrong
};
void PrintTo(const BadSettings& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableSettings : public ::testing::TestWithParam<BadSettings> {};

// Works in two stages: constructing the object reads and warns but leaves the file alone, and the
// first change of language moves the old one aside before a good file takes its place.
TEST_P(UnreadableSettings, GiveDefaultsAWarningNamingTheFileAndAreMovedAsideNotLost) {
    TempDir dir;
    const auto path = dir / "settings.json";
    GetParam().make(path);
    // False for the directory case, which has no content to compare; the checks on its name and on
    // the move still apply.
    const bool wasFile = std::filesystem::is_regular_file(path);
    const std::string original = wasFile ? ReadFile(path) : "";

    ::testing::internal::CaptureStderr();
    SettingsFile broken(path);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find(path.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(GetParam().problem), std::string::npos) << warning;
    EXPECT_EQ(broken.Language(), std::nullopt);
    if (wasFile) {
        // Compares inside EXPECT_TRUE so that a mismatch does not print contents that can exceed a
        // million characters.
        EXPECT_TRUE(ReadFile(path) == original) << "reading changes nothing";
    }

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(broken.SetLanguage("de"));
    ::testing::internal::GetCapturedStderr();
    // Holds for the directory too: whatever occupied the path is renamed, not deleted.
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.json.bad"));
    if (wasFile) {
        EXPECT_TRUE(ReadFile(dir / "settings.json.bad") == original);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp"));
    EXPECT_EQ(SettingsFile(path).Language(), "de");
}

// 1e400 exceeds the range of a double, whose largest value is about 1.8e308. The two nested inputs
// reach different checks: 50,000 bytes fail on depth, while 100,000 already fail on size, so the
// size limit lies between them and is applied first.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableSettings,
    ::testing::Values(
        BadSettings{"Truncated", [](const auto& p) { WriteFile(p, "{ \"language\": "); }, "parse error"},
        BadSettings{"NumberBeyondADouble",
                    [](const auto& p) { WriteFile(p, R"({"language":"de","x":1e400})"); }, "1e400"},
        BadSettings{"NestedFiftyThousandDeep", [](const auto& p) { WriteFile(p, std::string(50000, '[')); },
                    "nests deeper than"},
        BadSettings{"NestedAHundredThousandDeep",
                    [](const auto& p) { WriteFile(p, std::string(100000, '[')); },
                    "more than settings ever need"},
        BadSettings{"NotAnObject", [](const auto& p) { WriteFile(p, "[\"de\"]"); }, "expected a JSON object"},
        BadSettings{"Directory", [](const auto& p) { std::filesystem::create_directory(p); },
                    "is not a file"},
        BadSettings{
            "Huge",
            [](const auto& p) { WriteFile(p, "{\"language\":\"" + std::string(1 << 20, 'x') + "\"}"); },
            "more than settings ever need"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, AFileAnotherCopyOwnsIsReadButNeverWritten) {
    TempDir dir;
    WriteFile(dir / "settings.json", R"({"language": "de"})");
    // With false the object may read the file but not write it; the new language then lives in
    // memory, and SetLanguage still reports success.
    SettingsFile file(dir / "settings.json", false);
    EXPECT_EQ(file.Language(), "de");
    EXPECT_TRUE(file.SetLanguage("en"));
    EXPECT_EQ(file.Language(), "en");
    EXPECT_EQ(ReadFile(dir / "settings.json"), R"({"language": "de"})");
}

TEST(SettingsFile, KeepsWhatItDoesNotKnowAndIgnoresAMistypedLanguage) {
    TempDir dir;
    WriteFile(dir / "settings.json", R"({"language": 7, "window": "540x960"})");
    SettingsFile file(dir / "settings.json");
    // A number is not accepted as a language and counts as no choice, yet the rest of the file is
    // kept.
    EXPECT_EQ(file.Language(), std::nullopt);
    ASSERT_TRUE(file.SetLanguage("en"));
    const std::string written = ReadFile(dir / "settings.json");
    // The search includes the single space after the colon, so it depends on how the file is
    // formatted when written.
    EXPECT_NE(written.find("\"window\": \"540x960\""), std::string::npos) << written;
    EXPECT_EQ(SettingsFile(dir / "settings.json").Language(), "en");
}

}  // namespace
}  // namespace rw::test
