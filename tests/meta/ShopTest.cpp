/*
 * Drives the menu's shop by taps and direct calls, then checks what it leaves in the progress
 * store, on the screen, in the coin balance kept in Coins::value and in the analytics log. Each
 * scene is built fresh, and saved keys a test needs are set before Open, so the menu starts from
 * them. Showing a mage moves the shop to it and also stores it as the choice when it is owned; Buy
 * acts on the mage being shown. The last test steps a portrait's frame animation in the same
 * scene.
 */
#include "MenuScene.hpp"

#include "records/StoreKeys.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rw::test {
namespace {

using ::testing::ElementsAre;

// Objects are numbered from 0 while displayed names count from 1, so "Mage2" is the button whose
// mage reads "Mage 3". The Toggle is dereferenced unchecked: the named object must carry one.
bool ToggleOn(const MenuScene& menu, int mage) {
    return menu.Named("Mage" + std::to_string(mage)).GetComponent<Toggle>()->IsOn();
}

TEST(Shop, FirstLaunchOwnsAndChoosesMageZeroWithItsDetails) {
    MenuScene menu;
    menu.Open();
    ASSERT_TRUE(menu.Tap("ShopButton"));
    EXPECT_EQ(menu.store.Get(StoreKeys::OwnedMage(0)), 1);
    EXPECT_EQ(menu.store.Get(StoreKeys::kMage), 0);
    EXPECT_TRUE(ToggleOn(menu, 0));
    EXPECT_FALSE(ToggleOn(menu, 1));
    EXPECT_EQ(menu.TextOf("MageName"), "Mage 1");  // translation names count from 1
    EXPECT_EQ(menu.TextOf("MageAdvantages"), "Strong 1");
    EXPECT_FALSE(menu.Shown("BuyButton"));
    EXPECT_FALSE(menu.Shown("AbilitiesLabel"));  // mage 0 unlocks nothing
}

TEST(Shop, ABalanceEqualToThePriceBuys) {
    MenuScene menu;
    // Exactly the price of mage 1, so a strict "more than" comparison in the shop would fail this
    // test; 300 - 300 leaves 0.
    menu.store.Set(StoreKeys::kCoins, 300);
    menu.Open();
    ASSERT_TRUE(menu.Tap("ShopButton"));
    ASSERT_TRUE(menu.Tap("Mage1"));
    EXPECT_EQ(menu.TextOf("Price"), "300");
    EXPECT_EQ(menu.Named("Price").GetComponent<Text>()->color, menu.TheShop()._enoughMoney);
    EXPECT_TRUE(menu.Shown("AbilitiesLabel"));
    EXPECT_EQ(menu.TextOf("AbilitiesCount"), "2 abilities");
    ASSERT_TRUE(menu.Tap("BuyButton"));
    EXPECT_EQ(menu.store.Get(StoreKeys::kCoins), 0);
    // The balance in memory has to fall together with the stored one, or the two would disagree
    // after a purchase.
    EXPECT_EQ(Coins::value, 0);
    EXPECT_EQ(menu.store.Get(StoreKeys::OwnedMage(1)), 1);
}

TEST(Shop, TooFewCoinsColourThePriceGreyTheButtonAndATapIsRefusedAudiblyAndVisibly) {
    MenuScene menu;
    // One coin short of the price of 300, the closest balance that must still be refused.
    menu.store.Set(StoreKeys::kCoins, 299);
    menu.Open();
    ASSERT_TRUE(menu.Tap("ShopButton"));
    ASSERT_TRUE(menu.Tap("Mage1"));
    // Shop and button are held by reference, so the checks after later taps read their current
    // state.
    const Shop& shop = menu.TheShop();
    const Button& buy = *menu.Named("BuyButton").GetComponent<Button>();
    EXPECT_EQ(menu.Named("Price").GetComponent<Text>()->color, shop._notEnoughMoney);
    EXPECT_EQ(buy.Tint(), shop._cannotAffordTint);
    // Greyed, not see-through: the chosen mage's label lies beneath the button.
    EXPECT_EQ(buy.Tint().a, 1.0f);
    EXPECT_TRUE(buy.IsInteractable());  // it still takes the tap that says why
    EXPECT_FALSE(shop._priceShake->IsPlaying());

    ASSERT_TRUE(menu.Tap("BuyButton"));
    EXPECT_EQ(menu.store.Get(StoreKeys::kCoins), 299);
    // Has asks for the key itself, so a refusal that wrote a 0 would fail here too.
    EXPECT_FALSE(menu.store.Has(StoreKeys::OwnedMage(1)));
    EXPECT_TRUE(menu.analytics.Events().empty());
    EXPECT_FALSE(menu.NewAbilities().IsOpen());
    EXPECT_TRUE(shop._priceShake->IsPlaying(Shop::kRefusalClip));
    EXPECT_EQ(shop._refusalSound->OneShotCount(), 1);

    // Mage 0 is owned; showing a mage the balance covers gives the button its own look back.
    Coins::value = 300;  // as the wallet shows it once coins have arrived
    // Leaving mage 1 and coming back makes the shop show it anew with the raised balance, which is
    // when the tint is expected to change.
    ASSERT_TRUE(menu.Tap("Mage0"));
    ASSERT_TRUE(menu.Tap("Mage1"));
    EXPECT_EQ(buy.Tint(), Color::White());
}

TEST(Shop, ShowingAMageNotOwnedKeepsTheChoice) {
    MenuScene menu;
    menu.store.Set(StoreKeys::OwnedMage(1), 1);
    menu.Open();
    ASSERT_TRUE(menu.Tap("ShopButton"));
    ASSERT_TRUE(menu.Tap("Mage1"));
    EXPECT_EQ(menu.store.Get(StoreKeys::kMage), 1);
    ASSERT_TRUE(menu.Tap("Mage2"));
    EXPECT_EQ(menu.store.Get(StoreKeys::kMage), 1);
    // indexMage follows the mage on show and kMage the chosen one; here they differ, 2 against 1.
    EXPECT_EQ(menu.TheShop().indexMage, 2);
    EXPECT_EQ(menu.TextOf("MageName"), "Mage 3");
    EXPECT_TRUE(menu.Shown("BuyButton"));
}

TEST(Shop, BuyingWritesTheKeysReportsOnceAndAnnouncesTheAbilities) {
    MenuScene menu;
    menu.store.Set(StoreKeys::kCoins, 1000);
    menu.Open();
    ASSERT_TRUE(menu.Tap("ShopButton"));
    ASSERT_TRUE(menu.Tap("Mage1"));
    ASSERT_TRUE(menu.Tap("BuyButton"));
    EXPECT_EQ(menu.store.Get(StoreKeys::OwnedMage(1)), 1);
    EXPECT_EQ(menu.store.Get(StoreKeys::kMage), 1);
    // 1000 - 300 = 700: the price is taken once.
    EXPECT_EQ(menu.store.Get(StoreKeys::kCoins), 700);
    EXPECT_EQ(menu.store.Get(menu.Key("Frost")), 1);
    EXPECT_EQ(menu.store.Get(menu.Key("Shield")), 1);
    EXPECT_EQ(menu.store.Get(StoreKeys::kOpenAbilities), 2);
    EXPECT_TRUE(menu.NewAbilities().IsOpen());
    EXPECT_FALSE(menu.Shown("BuyButton"));
    // ElementsAre matches the whole list, so a second report or an extra parameter fails.
    EXPECT_THAT(menu.analytics.Events(), ElementsAre(AnalyticsEvent{"Mage_Purchase_1", {}}));
}

TEST(Shop, AMageWithoutAbilitiesStillOpensTheNewAbilityPanel) {
    MenuScene menu;
    menu.store.Set(StoreKeys::kCoins, 500);
    menu.Open();
    // Read before the purchase, because the panel must later show this same level cap as both old
    // and new.
    const int cap = menu.store.Get(StoreKeys::kMaxLevel);
    // Buy takes no index, so the mage has to be shown first.
    menu.TheShop().ShowInformation(2);
    EXPECT_FALSE(menu.Shown("AbilitiesLabel"));
    menu.TheShop().Buy();
    EXPECT_EQ(menu.store.Get(StoreKeys::kMage), 2);
    EXPECT_TRUE(menu.NewAbilities().IsOpen());
    menu.Frames(1);
    EXPECT_FALSE(menu.Shown("NewRow0"));
    EXPECT_EQ(menu.TextOf("OldMaxLevel"), std::to_string(cap));
    EXPECT_EQ(menu.TextOf("NewMaxLevel"), std::to_string(cap));
    EXPECT_EQ(menu.analytics.Events().back().name, "Mage_Purchase_2");
}

TEST(Shop, TheNextRunSpawnsTheChosenMage) {
    MenuScene menu;
    menu.store.Set(StoreKeys::kCoins, 300);
    menu.store.Set(StoreKeys::OwnedMage(2), 1);
    menu.Open();
    menu.TheShop().ShowInformation(1);
    menu.TheShop().Buy();
    // The choice goes from 1 to 2 and back to 1, so a run that kept an earlier choice would spawn
    // Mage_2.
    menu.TheShop().ShowInformation(2);  // owned: chosen
    menu.TheShop().ShowInformation(1);  // owned too: chosen again
    menu.Controller().Play();
    menu.Frames(1);
    const SpawnMage* spawn = menu.world.FindObjectOfType<SpawnMage>();
    ASSERT_NE(spawn, nullptr);
    ASSERT_NE(spawn->Spawned(), nullptr);
    EXPECT_EQ(spawn->Spawned()->Name(), "Mage_1");
}

TEST(Shop, AMageIndexBeyondTheListShowsMageZeroAndTouchesNothingElse) {
    // 3 is the first index past mages 0 to 2, 99 is far past them and -1 lies before them.
    for (const int stored : {3, -1, 99}) {
        MenuScene menu;
        menu.store.Set(StoreKeys::kMage, stored);
        menu.store.Set(StoreKeys::kCoins, 42);
        menu.store.Set(StoreKeys::OwnedMage(1), 1);
        menu.Open();
        EXPECT_EQ(menu.TheShop().indexMage, 0) << stored;
        EXPECT_TRUE(ToggleOn(menu, 0));
        EXPECT_EQ(menu.store.Get(StoreKeys::kMage), 0);  // showing the owned mage 0 chooses it
        EXPECT_EQ(menu.store.Get(StoreKeys::kCoins), 42);
        EXPECT_EQ(menu.store.Get(StoreKeys::OwnedMage(1)), 1);
    }
}

TEST(MageAnimation, StepsThroughItsFramesInGameTimeAndWrapsToTheFirst) {
    MenuScene menu;
    menu.Open();
    // The animation and the image sit on the portrait inside the mage's button.
    MageAnimation& animation = *menu.Named("Mage0").GetComponentInChildren<MageAnimation>(true);
    const auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), c = std::make_shared<Sprite>();
    animation.sprites = {a, b, c};
    // At 60 frames a second five frames stay half a frame short of the delay and the sixth passes
    // it by as much, so rounding cannot shift the change.
    animation.delay = 5.5f / 60;  // a change every sixth frame
    Image& image = *animation.GetComponent<Image>();
    ASSERT_TRUE(menu.Tap("ShopButton"));
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        menu.Frames(6);
        // -1 marks a sprite that is none of the three, so a wrong image shows up in the failure
        // output.
        shown.push_back(image.sprite == a ? 0 : image.sprite == b ? 1 : image.sprite == c ? 2 : -1);
    }
    // Read after 6, 12, 18 and 24 frames: the animation starts on a, and the third change wraps
    // from c back to it.
    EXPECT_THAT(shown, ElementsAre(1, 2, 0, 1));
    menu.world.SetTimeScale(0);
    // A second is many times the delay, so an animation running on unscaled time would have left
    // index 1.
    menu.Seconds(1);
    EXPECT_EQ(animation.Index(), 1);
}

}  // namespace
}  // namespace rw::test
