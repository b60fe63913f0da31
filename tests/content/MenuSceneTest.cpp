// The menu as the content builds it from the real data folder: the first launch's state as it
// lands in progress.db, the interface names the scripts tap, the texts in both languages, and
// the maps, mages and unlock lists the tuning gives.
#include "content/Content.hpp"

#include "content/ContentScene.hpp"

#include "meta/AbilityCollection.hpp"
#include "meta/AbilityList.hpp"
#include "meta/MenuController.hpp"
#include "meta/Shop.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/core/World.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/services/SqliteProgressStore.hpp"
#include "platform/services/TempDir.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "progression/Ability.hpp"
#include "records/StoreKeys.hpp"
#include "run/Player.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace rw::test {
namespace {

using ::testing::UnorderedElementsAreArray;

/// The store on disk, remembering which keys the game wrote.
class RecordingStore final : public ProgressStore {
public:
    explicit RecordingStore(const std::filesystem::path& dir) : _disk(dir) {}
    // The key is noted before the value goes to disk, and writing one key twice still leaves a
    // single entry.
    void Set(std::string_view key, std::int32_t value) override {
        _written.insert(std::string(key));
        _disk.Set(key, value);
    }
    // An erase counts as a write too, so a key that is set and then erased still shows in
    // Written().
    void Erase(std::string_view key) override {
        _written.insert(std::string(key));
        _disk.Erase(key);
    }
    // Lookups pass straight through unrecorded, so asking for a key leaves no trace in Written().
    std::optional<std::int32_t> Find(std::string_view key) const override { return _disk.Find(key); }
    const std::set<std::string>& Written() const { return _written; }

private:
    SqliteProgressStore _disk;
    std::set<std::string> _written;
};

// Members are initialised in the order they are declared: the store opens inside the folder's
// path, so `data` has to stay above `store`.
struct MenuWorld {
    TempDir data;
    World world;
    std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>(data.Path());
    Localization* texts = nullptr;

    // The store is handed over before the scene loads, so that whatever the menu seeds while
    // loading or in its first two frames is recorded.
    MenuWorld() {
        texts = &ProvideGame(world, store);
        RegisterContent(world, kData);
        world.LoadSceneNow("Menu");
        world.RunFrames(2);
    }

    std::string KeyOf(const Ref<Ability>& ability) const { return ability->Key(); }
};

TEST(MenuScene, AFirstLaunchWritesExactlyTheSeedsAndTheyReachTheDisk) {
    MenuWorld menu;
    const AbilityCollection& collection = *AbilityCollection::Instance();
    ASSERT_FALSE(collection._defaultAbilities.empty());
    // The seeds that do not depend on the tuning. The two choices count from different bases: the
    // first map is 1, the first mage is 0.
    std::map<std::string, std::int32_t> expected{{"Map_1", 1}, {"CurrentMap", 1}, {"Mage_0", 1}, {"Mage", 0}};
    for (const Ref<Ability>& ability : collection._defaultAbilities) expected[menu.KeyOf(ability)] = 2;
    // Each default ability adds _abilityValue to the starting maximum: with a value of 4 and three
    // default abilities, MaxLevel is 12.
    expected["MaxLevel"] = collection._abilityValue * static_cast<int>(collection._defaultAbilities.size());

    std::vector<std::string> keys(menu.store->Written().begin(), menu.store->Written().end());
    std::vector<std::string> expectedKeys;
    for (const auto& [key, value] : expected) expectedKeys.push_back(key);
    // The whole lists are compared, so an extra key fails as well as a lacking one, and a new seed
    // in the game has to be added to `expected`.
    EXPECT_THAT(keys, UnorderedElementsAreArray(expectedKeys));

    // What another launch reads from progress.db.
    const SqliteProgressStore reopened(menu.data.Path());
    // An absent key gives an empty optional, which equals no number, so this checks presence and
    // value at once, even for Mage, whose value is 0.
    for (const auto& [key, value] : expected) EXPECT_EQ(reopened.Find(key), value) << key;
    for (const char* absent :
         {"NewAbilities", "OpenAbilities", "VFX", "Music", "Coins", "Map_2", "Star0_0", "BestTime_1"}) {
        EXPECT_FALSE(reopened.Has(absent)) << absent;
    }

    const MenuController& controller = *menu.world.FindObjectOfType<MenuController>();
    // The index counts from 0 while the stored CurrentMap counts from 1, so a stored 1 must select
    // index 0.
    EXPECT_EQ(controller._indexMap, 0);
    EXPECT_FALSE(controller._switchLeft->ActiveSelf());
    EXPECT_FALSE(controller._switchRight->ActiveSelf());
    EXPECT_EQ(controller._time->GetText(), "00:00");
    // The check is on the indicator's parent, because the indicator's own ActiveSelf would not
    // tell that the object above it is switched off.
    EXPECT_FALSE(collection._indicator->GetTransform().Parent()->Object().ActiveSelf());
    EXPECT_EQ(AudioMixer::Of(menu.world)->GetFloat("VFX"), 0);
    EXPECT_EQ(AudioMixer::Of(menu.world)->GetFloat("Music"), 0);
}

TEST(MenuScene, EveryInterfaceNameTheScriptsTapIsThere) {
    MenuWorld menu;
    for (const char* name :
         {"PlayButton", "MapLeftButton", "MapRightButton", "CollectionButton", "CollectionCloseButton",
          "NewAbilitiesCloseButton", "ShopButton", "ShopCloseButton", "Mage0", "Mage1", "Mage2", "BuyButton",
          "SettingsButton", "SettingsCloseButton", "VfxToggle", "MusicToggle", "LanguageEnglish",
          "LanguageGerman"}) {
        EXPECT_NE(menu.world.FindByName(name, true), nullptr) << name;
    }
    UiSystem& ui = *UiSystem::Of(menu.world);
    for (const char* open : {"ShopButton", "CollectionButton", "SettingsButton"}) {
        // A panel that stayed open could cover the next button, so a failed tap ends the test here
        // instead of causing misleading failures later.
        ASSERT_EQ(ui.Tap(open), TapResult::Pressed) << open;
        menu.world.RunFrames(1);
        // The six letters of "Button" give way to "CloseButton", so ShopButton becomes
        // ShopCloseButton.
        const std::string close =
            std::string(open).replace(std::string(open).find("Button"), 6, "CloseButton");
        ASSERT_EQ(ui.Tap(close), TapResult::Pressed) << close;
    }
}

TEST(MenuScene, EveryShownTextHasItsWordsInBothLanguages) {
    MenuWorld menu;
    std::set<std::string> names;
    for (const LocalizedLabel* label : menu.world.FindObjectsOfType<LocalizedLabel>(true)) {
        if (!label->Name().empty()) names.insert(label->Name());
    }
    const MenuController& controller = *menu.world.FindObjectOfType<MenuController>();
    for (std::size_t n = 1; n <= controller._maps.size(); ++n) {
        names.insert("Map_" + std::to_string(n) + "_Title");
        names.insert("Map_" + std::to_string(n) + "_Discription");
    }
    const Shop& shop = *menu.world.FindObjectOfType<Shop>(true);
    // Mage texts are numbered from 1 but prototypes from 0: with three mages the texts run from
    // Mage_1 to Mage_3, the prototypes from Mage_0 to Mage_2.
    for (std::size_t m = 1; m <= shop._mages.size(); ++m) {
        names.insert("Mage_" + std::to_string(m) + "_Name");
        names.insert("Mage_" + std::to_string(m) + "_Advantages");
    }
    for (const char* code : {"en", "de"}) {
        menu.texts->SetLanguage(code);
        for (const std::string& name : names) {
            EXPECT_TRUE(menu.texts->Translate(name).has_value()) << code << ": " << name;
        }
    }
    // The German table has its own words, not the English fallback.
    menu.texts->SetLanguage("de");
    // The literal is the English title, so it has to follow when that title is reworded.
    EXPECT_NE(menu.texts->Translate("Map_1_Title"), std::optional<std::string>("Whispering Meadow"));
}

TEST(MenuScene, MapsAndMagesEachHaveTheirOwnLookPriceAndUnlocks) {
    MenuWorld menu;
    const MenuController& controller = *menu.world.FindObjectOfType<MenuController>();
    // This has to be an ASSERT, because front() on an empty list is undefined.
    ASSERT_GE(controller._maps.size(), 3u);
    EXPECT_EQ(controller._maps.front().CoinMultiplier, 1);
    std::set<const Sprite*> pictures;
    for (std::size_t k = 0; k < controller._maps.size(); ++k) {
        pictures.insert(controller._maps[k].Sprite.get());
        if (k > 0) {
            EXPECT_GT(controller._maps[k].CoinMultiplier, controller._maps[k - 1].CoinMultiplier);
            EXPECT_FALSE(controller._maps[k].NewAbilities.empty()) << "map " << k + 1;
        }
        // CoinMultiplierOf takes the map's number, which counts from 1, so entry k is asked for as
        // k + 1.
        EXPECT_EQ(MenuController::CoinMultiplierOf(static_cast<int>(k + 1)),
                  controller._maps[k].CoinMultiplier);
    }
    // The set holds addresses, so two maps sharing one sprite would leave it smaller than the
    // list.
    EXPECT_EQ(pictures.size(), controller._maps.size());

    const Shop& shop = *menu.world.FindObjectOfType<Shop>(true);
    ASSERT_GE(shop._mages.size(), 3u);
    EXPECT_EQ(shop._mages.front().Price, 0);
    for (std::size_t m = 1; m < shop._mages.size(); ++m) {
        EXPECT_GT(shop._mages[m].Price, shop._mages[m - 1].Price);
        EXPECT_FALSE(shop._mages[m].NewAbilities.empty()) << "mage " << m;
    }
    // Each mage's playable prototype looks and shoots its own way.
    std::set<const Sprite*> looks;
    std::set<const GameObject*> shots;
    for (std::size_t m = 0; m < shop._mages.size(); ++m) {
        const GameObject* prototype = menu.world.FindPrototype("Mage_" + std::to_string(m));
        ASSERT_NE(prototype, nullptr);
        looks.insert(prototype->GetComponent<SpriteRenderer>()->sprite.get());
        shots.insert(prototype->GetComponent<Player>()->_projectile.Get());
    }
    EXPECT_EQ(looks.size(), shop._mages.size());
    EXPECT_EQ(shots.size(), shop._mages.size());
}

TEST(MenuScene, EveryAbilityOfTheCollectionCanBeUnlocked) {
    MenuWorld menu;
    const AbilityCollection& collection = *AbilityCollection::Instance();
    // Abilities are compared by address, so the defaults, maps, mages and the collection's list
    // must all refer to the same objects, not to copies.
    std::set<const Ability*> reachable;
    for (const Ref<Ability>& a : collection._defaultAbilities) reachable.insert(a.Get());
    for (const Map& map : menu.world.FindObjectOfType<MenuController>()->_maps) {
        for (const Ref<Ability>& a : map.NewAbilities) reachable.insert(a.Get());
    }
    for (const MageSlot& mage : menu.world.FindObjectOfType<Shop>(true)->_mages) {
        for (const Ref<Ability>& a : mage.NewAbilities) reachable.insert(a.Get());
    }
    const auto* list = collection._list.Get();
    ASSERT_NE(list, nullptr);
    std::size_t collected = 0;
    for (const Ref<Ability>& a : list->GetComponent<AbilityList>()->_abilities) {
        ++collected;
        EXPECT_TRUE(reachable.count(a.Get())) << a->Title << " is never unlocked";
    }
    // There must be strictly more abilities listed than given at the start, which also keeps an
    // empty list from slipping through the loop above.
    EXPECT_GT(collected, collection._defaultAbilities.size());
}

}  // namespace
}  // namespace rw::test
