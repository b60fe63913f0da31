// MenuScene: the game's own menu, built by the content's menu builder (content::RegisterMenuScene)
// from tuning the tests choose — the maps (thresholds, multipliers, unlock lists), the mages
// (prices, unlock lists), the default abilities, the waits and the coin flight — over a progress
// store in memory, recorded analytics and texts in English and German that the tests write. The
// ability prototypes are the fixture's own plain abilities, titled as the tests need them, so
// the collection's order and texts are the tests' to choose.
//
// Open() (re)loads the scene "Menu"; the scenes "Map_1".."Map_n" exist and hold only a
// SpawnMage with one mage prototype per mage, so a test can leave the menu and come back (a map
// scene of its own is more than these tests need).
#pragma once

#include "content/MageSettings.hpp"
#include "content/MapSettings.hpp"
#include "content/MenuScene.hpp"
#include "endgame/GameOver.hpp"
#include "meta/AbilityCollection.hpp"
#include "meta/AbilityList.hpp"
#include "meta/AbilitySlot.hpp"
#include "meta/AudioSettings.hpp"
#include "meta/Coin.hpp"
#include "meta/Coins.hpp"
#include "meta/MageAnimation.hpp"
#include "meta/MenuController.hpp"
#include "meta/NewAbilityPanel.hpp"
#include "meta/Shop.hpp"
#include "meta/SpawnMage.hpp"
#include "platform/anim/AnimationPlayer.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/services/RecordingAnalytics.hpp"
#include "platform/services/TempDir.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "platform/ui/UiSystem.hpp"
#include "progression/Ability.hpp"
#include "run/Player.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rw::test {

// Set the tuning fields first, then call Open: the first call writes texts and tuning to disk and
// registers the scenes, and later calls only reload the menu, so changing a field after that does
// not reach the game. The store and the analytics belong to the world, not to the scene, and carry
// over from one Open to the next. The registered map scenes capture this object's address, so it
// must stay where it was built.
struct MenuScene {
    // Entry k describes map number k + 1. The stars are best times in seconds, in rising order,
    // and the unlocks are given when this map is opened, not when it is passed.
    struct MapTuning {
        float multiplier = 1;
        std::vector<int> stars{60, 120, 180};
        std::vector<std::string> unlocks;  // ability titles
    };
    // Entry m becomes the prototype "Mage_m", counted from 0 like the mage number in the store.
    struct MageTuning {
        int price = 0;
        std::vector<std::string> unlocks;
    };
    struct AbilityTuning {
        /// The prototype's Title; a default ability must be one of the game's titles, as
        /// menu.json is checked against them.
        std::string title;
        // The shown names may differ from the title: "Laser" reads "Ether" in English and "Äther"
        // in German. Looking up an ability goes by title, so a test asks for "Laser" in either
        // language.
        std::string english;
        std::string german;
        // When false, no description is written in either language, which gives the tests an
        // ability whose description text is missing.
        bool described = true;
    };

    // The margin of 0.05 s that the tests leave around a due moment is three of these frames.
    static constexpr float kFrame = 1.0f / 60.0f;

    // ---- Tuning (change before Open) -----------------------------------------------------
    std::vector<MapTuning> maps{{1, {60, 120, 180}, {}},
                                {1.25f, {60, 120, 180}, {"Frost", "Shield"}},
                                {1.5f, {90, 200, 300}, {"Laser"}}};
    // Frost and Shield also stand in map 2's list, so the same ability can be reached through a
    // map and through a mage.
    std::vector<MageTuning> mages{{0, {}}, {300, {"Frost", "Shield"}}, {500, {}}};
    std::vector<std::string> defaults{"Haste", "Vitality"};
    std::vector<AbilityTuning> abilityTitles{
        {"Haste", "Haste", "Eile", true},   {"Vitality", "Vitality", "Lebenskraft", true},
        {"Frost", "Frost", "Frost", true},  {"Shield", "Shield", "Abwehr", true},
        {"Laser", "Ether", "Äther", false},
    };
    int abilityValue = 2;
    // With three stars due, these waits put the stars at 0.75, 1.0 and 1.25 s after Open and the
    // unlock at 1.75 s. Tests should compute their moments from these fields rather than repeat
    // the numbers, so that a change here carries over.
    float startDelay = 0.5f;
    float starDelay = 0.25f;
    float unlockDelay = 0.5f;
    float durationSpawn = 1;
    float coinFlight = 0.5f;
    float coinMinRange = 50;
    float coinMaxRange = 100;

    // ---- The world -----------------------------------------------------------------------
    TempDir localeDir;
    // Both folders are declared before the world, so they are destroyed after it and their files
    // stay in place as long as anything in the world may read them.
    TempDir tuningDir;
    // Everything below is initialized from the world in order of declaration, so it has to stand
    // above the services and systems.
    World world;
    // Provided under the interface type, which is how game code asks for it. The cast back is
    // valid because the object was created as a MemoryProgressStore in the same expression; the
    // world holds it and this is only a reference.
    MemoryProgressStore& store = static_cast<MemoryProgressStore&>(
        world.Provide<ProgressStore>(std::make_shared<MemoryProgressStore>()));
    RecordingAnalytics& analytics = static_cast<RecordingAnalytics&>(
        world.Provide<AnalyticsClient>(std::make_shared<RecordingAnalytics>()));
    Input& input = Input::Install(world);
    UiSystem& ui = UiSystem::Install(world);
    AnimationSystem& animation = AnimationSystem::Install(world);
    AudioSystem& audio = AudioSystem::Install(world);
    RenderSystem& render = RenderSystem::Install(world);
    // Filled by the first Open and empty before it, so AbilityTitled and Key throw until then.
    std::vector<Ref<Ability>> abilities;  // prototypes, in abilityTitles order
    // The index is the mage number. The map scenes read this list when they are loaded, not when
    // they are registered.
    std::vector<Ref<GameObject>> magePrototypes;

    MenuScene() {
        // The coin count is static and would otherwise carry over from one test to the next in the
        // same process; the destructor clears it again for tests that do not use this fixture.
        GameOver::Coins = 0;
        Material::RegisterStandard(world.GetResources());
        world.Provide(std::make_shared<SpriteLibrary>())
            .LoadDirectory(std::filesystem::path(RUNEWAKE_SOURCE_DIR) / "data" / "sprites");
        // Silent clips under the names the menu plays, so the sources count what they play.
        for (const char* name :
             {"Click", "Coin", "MapUnlock", "MenuMusic", "NewAbility", "Purchase", "Refuse", "Star"}) {
            world.GetResources().Add(name, std::make_shared<AudioClip>(AudioClip{name, 0.1f}));
        }
    }
    ~MenuScene() { GameOver::Coins = 0; }

    // Builds both language files on the first call and hands back the same service afterwards. A
    // test may call it before Open, but the ability names must be final by then.
    Localization& Texts() {
        if (!_texts) {
            std::string en = "{\n", de = "{\n";
            // The keys count from 1 and stop at 3 whatever the size of the map and mage lists, so
            // a fourth map or mage would have no text here.
            for (std::size_t m = 1; m <= 3; ++m) {
                const std::string n = std::to_string(m);
                en += "\"Map_" + n + "_Title\": \"Map " + n + "\", \"Map_" + n + "_Discription\": \"About " +
                      n + "\",\n";
                de += "\"Map_" + n + "_Title\": \"Karte " + n + "\", \"Map_" + n + "_Discription\": \"Über " +
                      n + "\",\n";
                en += "\"Mage_" + n + "_Name\": \"Mage " + n + "\", \"Mage_" + n +
                      "_Advantages\": \"Strong " + n + "\",\n";
                de += "\"Mage_" + n + "_Name\": \"Magier " + n + "\", \"Mage_" + n +
                      "_Advantages\": \"Stark " + n + "\",\n";
            }
            for (const AbilityTuning& a : abilityTitles) {
                // Holds the opening quote of the key; each use adds the rest and the closing one,
                // so Frost yields "Ability_Frost_Title": "Frost". Nothing is escaped, so titles
                // and names must not contain quotes or backslashes.
                const std::string p = "\"Ability_" + a.title;
                en +=
                    p + "_Title\": \"" + a.english + "\", " + p + "_Upgrade\": \"More " + a.english + "\",\n";
                de += p + "_Title\": \"" + a.german + "\", " + p + "_Upgrade\": \"Mehr " + a.german + "\",\n";
                if (a.described) {
                    en += p + "_Discription\": \"What " + a.english + " does\",\n";
                    de += p + "_Discription\": \"Was " + a.german + " tut\",\n";
                }
            }
            // Has to come last: the entries before it all end in a comma, and this one closes the
            // object without one. With 25 for the percentage, the English text gives the "+25%
            // coins" that the bonus tests expect.
            en +=
                "\"Interface_CoinBonus\": \"+{percent}% coins\", \"Interface_MaxLevel\": \"Level-ups: "
                "{maxLevel}\", \"Interface_UnlocksAbilities\": \"{count} abilities\"\n}";
            de +=
                "\"Interface_CoinBonus\": \"+{percent} % Münzen\", \"Interface_MaxLevel\": \"Stufen: "
                "{maxLevel}\", \"Interface_UnlocksAbilities\": \"{count} Fähigkeiten\"\n}";
            // Both files must be written before the service is created from the folder below.
            WriteFile(localeDir / "en.json", en);
            WriteFile(localeDir / "de.json", de);
            _texts = &world.Provide(std::make_shared<Localization>(localeDir.Path()));
        }
        return *_texts;
    }

    // ---- Running -------------------------------------------------------------------------

    /// Builds the prototypes (once) and loads the menu.
    void Open() {
        // Before anything else, so the menu finds its texts when it is built.
        Texts();
        // Prototypes and scenes stay registered over reloads; registering again would add every
        // ability and mage a second time.
        if (!_registered) Register();
        // Takes effect at once, unlike a change of scene made through the menu, which needs a
        // frame to show.
        world.LoadSceneNow("Menu");
    }
    void Frames(int frames) { world.RunFrames(frames, kFrame); }
    void Seconds(double seconds) { world.RunSeconds(seconds, kFrame); }
    /// Clicks a button or toggle by object name, as the script's tap does.
    bool Tap(const std::string& name) {
        const TapResult result = ui.Tap(name);
        // Records a failure with the reason and still returns false, so wrapping the call in
        // ASSERT_TRUE also stops the test at that point.
        if (result != TapResult::Pressed) ADD_FAILURE() << "cannot tap " << name << ": " << Describe(result);
        return result == TapResult::Pressed;
    }

    // Needs the menu to be the loaded scene, since the result is dereferenced unchecked. A reload
    // destroys the object, so call this again instead of keeping the reference.
    MenuController& Controller() const { return *world.FindObjectOfType<MenuController>(true); }
    Coins& Wallet() const { return *Coins::Instance(); }
    Shop& TheShop() const { return *world.FindObjectOfType<Shop>(true); }
    AbilityCollection& Collection() const { return *AbilityCollection::Instance(); }
    NewAbilityPanel& NewAbilities() const { return *NewAbilityPanel::Instance(); }
    AudioSettings& Audio() const { return *world.FindObjectOfType<AudioSettings>(true); }
    GameObject& Named(const std::string& name) const {
        // The second argument lets hidden objects be found too, as Shown relies on when it reports
        // false for a switch that is not displayed.
        GameObject* object = world.FindByName(name, true);
        // An exception fails the test with the missing name, where a null pointer would bring down
        // the whole test program.
        if (!object) throw std::runtime_error("the menu has no object named " + name);
        return *object;
    }
    std::string TextOf(const std::string& name) const { return Named(name).GetComponent<Text>()->GetText(); }
    // Asks for the state in the hierarchy, so an object under a hidden parent counts as hidden as
    // well.
    bool Shown(const std::string& name) const { return Named(name).ActiveInHierarchy(); }

    Ability& AbilityTitled(const std::string& title) const {
        for (const Ref<Ability>& a : abilities) {
            if (a->Title == title) return *a;
        }
        throw std::runtime_error("no test ability " + title);
    }
    std::string Key(const std::string& title) const { return AbilityTitled(title).Key(); }

    /// The collection rows in their sibling order, by ability title.
    std::vector<std::string> RowTitles() const {
        std::vector<std::string> titles;
        for (Transform* row : Named("List").GetTransform().Children()) {
            const auto* slot = row->Object().GetComponent<AbilitySlot>();
            // A row without a slot or without an ability gives an empty string instead of being
            // skipped, so each position in the result matches the row's place.
            titles.push_back(slot && slot->Ability ? slot->Ability->Title : "");
        }
        return titles;
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : analytics.Events()) names.push_back(e.name);
        return names;
    }

private:
    // Points into the world, which owns the service; null means the texts have not been written
    // yet.
    Localization* _texts = nullptr;
    bool _registered = false;

    /// menu.json: the game's own, with the waits, the coin flight, the level cap per ability and
    /// the default abilities of this fixture.
    void WriteMenuTuning() const {
        const std::filesystem::path real = std::filesystem::path(RUNEWAKE_SOURCE_DIR) / "data" / "tuning";
        std::ifstream in(real / "menu.json");
        // The last two arguments make the parser throw on malformed input and skip comments.
        // Values not replaced below stay those of the real game.
        nlohmann::json menu = nlohmann::json::parse(in, nullptr, true, true);
        // Indexing creates a key that does not exist, so a misspelled name here would add an
        // unused entry and leave the real value in force without any error.
        menu["unlocking"]["_unlockingStartDelay"] = startDelay;
        menu["unlocking"]["_unlockingDelayStars"] = starDelay;
        menu["unlocking"]["_unlockingDelay"] = unlockDelay;
        menu["coins"]["durationSpawn"] = durationSpawn;
        menu["coins"]["flight"] = coinFlight;
        menu["coins"]["minRange"] = coinMinRange;
        menu["coins"]["maxRange"] = coinMaxRange;
        menu["collection"]["_abilityValue"] = abilityValue;
        menu["collection"]["_defaultAbilities"] = defaults;
        WriteFile(tuningDir / "menu.json", menu.dump(2));
    }

    void Register() {
        _registered = true;
        std::vector<Ref<GameObject>> prototypes;
        for (const AbilityTuning& a : abilityTitles) {
            GameObject& prototype = world.CreatePrototype("Ability_" + a.title);
            abilities.emplace_back(
                prototype.AddComponent<Ability>([&](Ability& ability) { ability.Title = a.title; }));
            prototypes.emplace_back(prototype);
        }
        std::vector<content::MapSettings> mapSettings;
        for (std::size_t k = 0; k < maps.size(); ++k) {
            content::MapSettings map;
            map.number = static_cast<int>(k + 1);
            // Maps past the third reuse the third picture: the fifth map also gets
            // "map_3_picture". The explicit template argument is needed because k + 1 and 3 have
            // different types.
            map.picture = "map_" + std::to_string(std::min<std::size_t>(k + 1, 3)) + "_picture";
            map.coinMultiplier = maps[k].multiplier;
            map.stars = maps[k].stars;
            map.newAbilities.titles = maps[k].unlocks;
            mapSettings.push_back(map);
        }
        std::vector<content::MageSettings> mageSettings;
        for (std::size_t m = 0; m < mages.size(); ++m) {
            content::MageSettings mage;
            // The name counts from 0 but the sprite from 1, so "Mage_0" wears "mage_1"; past the
            // third mage the last sprite repeats.
            mage.name = "Mage_" + std::to_string(m);
            mage.sprite = "mage_" + std::to_string(std::min<std::size_t>(m + 1, 3));
            mage.Price = mages[m].price;
            mage.newAbilities.titles = mages[m].unlocks;
            mageSettings.push_back(mage);

            GameObject& prototype = world.CreatePrototype(mage.name);
            prototype.SetTag("Player");
            prototype.AddComponent<Player>([](Player& p) { p.Value = 100; });
            magePrototypes.emplace_back(prototype);
        }
        // The file must be in the folder before the menu is registered with that folder.
        WriteMenuTuning();
        content::RegisterMenuScene(world, tuningDir.Path(), mapSettings, mageSettings, prototypes);
        for (std::size_t k = 0; k < maps.size(); ++k) {
            // The scene number and the name both use k + 1, matching the map number in the
            // settings and store keys.
            world.RegisterScene("Map_" + std::to_string(k + 1), static_cast<int>(k + 1), [this](World& w) {
                w.CreateObject("SpawnMage").AddComponent<SpawnMage>([this](SpawnMage& s) {
                    s.mages = magePrototypes;
                });
            });
        }
    }
};

}  // namespace rw::test
