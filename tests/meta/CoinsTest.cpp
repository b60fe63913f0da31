/*
 * Checks how a payout flies into the menu's coin counter in separate coins. The store holds the
 * full balance from the start, GameOver::Coins holds the part not yet shown, and Coins::value is
 * the balance on display. Each arriving coin moves its share from pending to shown, so the two add
 * up to the stored balance throughout the flight. The tests cover the split into shares, leaving
 * or buying while coins are in the air, and the path of a single coin.
 */
#include "MenuScene.hpp"

#include "records/StoreKeys.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace rw::test {
namespace {

using ::testing::ElementsAreArray;

/// A menu opened with `pending` coins paid out by runs on top of `base` already in the counter.
struct Wallet : MenuScene {
    // Both values must be set before Open, which derives the shown balance from them. With base 70
    // and 45 pending the store holds 115 and the counter starts at 70.
    void OpenWith(int base, int pending) {
        store.Set(StoreKeys::kCoins, base + pending);
        GameOver::Coins = pending;
        Open();
    }
    // Arrivals are counted by the sound each coin plays on landing, which also registers coins
    // that add nothing to the balance.
    int Arrivals() { return Named("Wallet").GetComponent<AudioSource>()->OneShotCount(); }
    int FlyingCoins() const { return static_cast<int>(world.FindObjectsOfType<Coin>().size()); }

    /// Runs until every coin has arrived; the shown balance after each arrival, less `base`.
    std::vector<int> Steps(int base) {
        std::vector<int> steps;
        int seen = 0;
        // Stops after 20 seconds at 60 frames a second if coins never finish. Waiting for flying
        // coins as well as pending ones matters when rounding empties the pending amount before
        // the last coins land.
        for (int frame = 0; frame < 60 * 20 && (seen == 0 || GameOver::Coins > 0 || FlyingCoins() > 0);
             ++frame) {
            Frames(1);
            EXPECT_LE(Arrivals() - seen, 1) << "two coins arrived in one frame; the steps would be lost";
            if (Arrivals() > seen) {
                seen = Arrivals();
                // Running totals rather than single shares: 45 coins give 15, 30, 45.
                steps.push_back(Coins::value - base);
            }
        }
        return steps;
    }
};

struct FlightCase {
    int pending;
    std::vector<int> steps;
};
void PrintTo(const FlightCase& c, std::ostream* out) {
    *out << c.pending << " coins pending";
}

// Running totals of equal shares, capped at the total. For 1001 in shares of 21, the 47th coin
// makes 987, the 48th would make 1008 and is cut to 1001, and the last two repeat it.
std::vector<int> Repeated(int share, int count, int total) {
    std::vector<int> steps;
    for (int i = 1; i <= count; ++i) steps.push_back(std::min(share * i, total));
    return steps;
}

class CoinFlight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(CoinFlight, CoinsSplitThePayoutAndTheCounterEndsAtTheStoredBalance) {
    const FlightCase& c = GetParam();
    Wallet wallet;
    wallet.durationSpawn = 5;  // a tenth of a second between releases even for 50 coins
    wallet.OpenWith(70, c.pending);
    EXPECT_EQ(wallet.TextOf("Received"), "+" + std::to_string(c.pending));
    EXPECT_TRUE(wallet.Shown("Received"));
    // Opening must not show the payout yet, although the store already includes it.
    EXPECT_EQ(Coins::value, 70);
    EXPECT_THAT(wallet.Steps(70), ElementsAreArray(c.steps));
    EXPECT_EQ(GameOver::Coins, 0);
    EXPECT_EQ(Coins::value, 70 + c.pending);
    EXPECT_EQ(wallet.TextOf("Counter"), std::to_string(70 + c.pending));
    EXPECT_EQ(wallet.store.Get(StoreKeys::kCoins), 70 + c.pending);
}

INSTANTIATE_TEST_SUITE_P(
    Payouts, CoinFlight,
    ::testing::Values(FlightCase{45, {15, 30, 45}}, FlightCase{41, {14, 28, 41}}, FlightCase{1, {1}},
                      FlightCase{1000, Repeated(20, 50, 1000)}, FlightCase{2000, Repeated(40, 50, 2000)},
                      // The 48th coin reaches the balance; the 49th and 50th add nothing.
                      FlightCase{1001, Repeated(21, 50, 1001)}),
    [](const auto& info) { return "Pending" + std::to_string(info.param.pending); });

TEST(Coins, NothingPendingHidesTheReceivedTextAndFliesNoCoin) {
    Wallet wallet;
    wallet.OpenWith(120, 0);
    // Long enough for a coin released by mistake to appear or land.
    wallet.Seconds(2);
    EXPECT_FALSE(wallet.Shown("Received"));
    EXPECT_EQ(wallet.Arrivals(), 0);
    EXPECT_EQ(wallet.FlyingCoins(), 0);
    EXPECT_EQ(wallet.TextOf("Counter"), "120");
}

TEST(Coins, LeavingMidFlightKeepsTheRestPendingAndFliesItAgain) {
    Wallet wallet;
    wallet.OpenWith(10, 100);  // five coins of 20, one every 0.2 s, each flying 0.5 s
    wallet.Seconds(0.95);
    const int arrived = wallet.Arrivals();
    // Any number from one to four will do, so the test does not depend on the exact frame of a
    // landing. With two arrived, 60 stay pending and the counter shows 50.
    ASSERT_GT(arrived, 0);
    ASSERT_LT(arrived, 5);
    EXPECT_EQ(GameOver::Coins, 100 - 20 * arrived);

    // Coins in the air are lost with the scene, yet their share is still pending because it is
    // only deducted on arrival. The next opening starts from 110 less that rest.
    wallet.world.LoadSceneNow("Map_1");
    EXPECT_EQ(GameOver::Coins, 100 - 20 * arrived);
    EXPECT_EQ(wallet.store.Get(StoreKeys::kCoins), 110);
    wallet.Open();
    EXPECT_EQ(wallet.TextOf("Received"), "+" + std::to_string(100 - 20 * arrived));
    EXPECT_EQ(Coins::value, 10 + 20 * arrived);
    wallet.Seconds(3);
    EXPECT_EQ(GameOver::Coins, 0);
    EXPECT_EQ(Coins::value, 110);
    EXPECT_EQ(wallet.store.Get(StoreKeys::kCoins), 110);
}

TEST(Coins, APurchaseDuringTheFlightLowersTheShownBalanceAtOnce) {
    Wallet wallet;
    wallet.OpenWith(400, 600);
    wallet.Seconds(0.6);
    const int before = Coins::value;
    ASSERT_GE(before, 400);
    // Makes sure the purchase really falls within the flight.
    ASSERT_GT(GameOver::Coins, 0);
    wallet.TheShop().ShowInformation(1);  // price 300
    wallet.TheShop().Buy();
    EXPECT_EQ(Coins::value, before - 300);
    EXPECT_EQ(wallet.TextOf("Counter"), std::to_string(before - 300));
    EXPECT_EQ(wallet.store.Get(StoreKeys::kCoins), 700);
    wallet.Seconds(3);
    // The pending coins still arrive in full: 1000 stored, less the price of 300.
    EXPECT_EQ(Coins::value, 700);
    EXPECT_EQ(GameOver::Coins, 0);
}

TEST(Coins, ACoinLeavesItsBurstPointAndLandsOnTheCounter) {
    Wallet wallet;
    // Nothing is pending, so the coin created below is the only one.
    wallet.OpenWith(0, 0);
    GameObject& counter = wallet.Named("Counter");
    Coin& coin = wallet.world.Instantiate(*wallet.world.FindPrototype("MenuCoin")->GetComponent<Coin>(),
                                          wallet.Named("Wallet").GetTransform().Parent());
    coin.target = counter.GetTransform();
    // Stops the animation so that it cannot overwrite the two progress values set by hand.
    coin.GetComponent<AnimationPlayer>()->Stop();
    ASSERT_GE(coin.Range(), 50);
    ASSERT_LE(coin.Range(), 100);
    EXPECT_NEAR(glm::length(coin.Direction()), 1, 1e-5f);

    coin.rangeLerp = 2;  // used clamped
    coin.lerp = 0;
    wallet.Frames(1);
    const Vec2 burst = coin.GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(glm::length(burst), coin.Range(), 1e-3f);

    coin.lerp = 1;
    wallet.Frames(1);
    // Compared as canvas positions, since anchored positions of objects under different parents
    // cannot be compared directly.
    const Vec2 landed = coin.GetComponent<RectTransform>()->CanvasRect()->Center();
    const Vec2 goal = counter.GetComponent<RectTransform>()->CanvasRect()->Center();
    EXPECT_NEAR(landed.x, goal.x, 1e-3f);
    EXPECT_NEAR(landed.y, goal.y, 1e-3f);
}

}  // namespace
}  // namespace rw::test
