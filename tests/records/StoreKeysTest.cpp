#include "records/StoreKeys.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace rw::test {
namespace {

// The exact texts are what saved progress from earlier launches is found under.
TEST(StoreKeys, BuiltKeysHaveTheirExactText) {
    const std::pair<std::string, std::string> cases[] = {
        {StoreKeys::BestTime(3), "BestTime_3"},
        {StoreKeys::Map(1), "Map_1"},
        {StoreKeys::Map(12), "Map_12"},
        {StoreKeys::Star(0, 0), "Star0_0"},  // first star of map 1
        {StoreKeys::Star(0, 2), "Star0_2"},  // first star of map 3: map index, from 0
        {StoreKeys::Star(2, 1), "Star2_1"},  // third star of map 2
        {StoreKeys::UnlockOwed(1), "UnlockOwed_1"},
        {StoreKeys::OwnedMage(0), "Mage_0"},
        {StoreKeys::OwnedMage(3), "Mage_3"},
        {StoreKeys::Ability(1734), "1734"},
        {StoreKeys::Ability(0), "0"},
        {StoreKeys::Ability(-98765), "-98765"},
        {StoreKeys::Ability(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
        {StoreKeys::Ability(std::numeric_limits<std::int32_t>::max()), "2147483647"},
    };
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(StoreKeys, FixedKeysHaveTheirExactText) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {StoreKeys::kCoins, "Coins"},
        {StoreKeys::kCurrentMap, "CurrentMap"},
        {StoreKeys::kMage, "Mage"},
        {StoreKeys::kNewAbilities, "NewAbilities"},
        {StoreKeys::kOpenAbilities, "OpenAbilities"},
        {StoreKeys::kMaxLevel, "MaxLevel"},
        {StoreKeys::kVfx, "VFX"},
        {StoreKeys::kMusic, "Music"},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(key, expected);
}

}  // namespace
}  // namespace rw::test
