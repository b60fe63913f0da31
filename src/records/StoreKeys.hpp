// StoreKeys: the one place that spells the progress store's keys. Every behaviour that reads or
// writes progress builds its key here, so a typo cannot silently create a second, unread entry.
// Numbers are written in plain decimal (no leading zeros, no separators).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rw {

struct StoreKeys {
    /// Coin balance, including coins still flying to the menu's counter.
    static constexpr std::string_view kCoins = "Coins";
    /// Number (from 1) of the map shown in the menu; read with default 1.
    static constexpr std::string_view kCurrentMap = "CurrentMap";
    /// Index (from 0) of the chosen mage.
    static constexpr std::string_view kMage = "Mage";
    /// Abilities unlocked since the collection was last opened.
    static constexpr std::string_view kNewAbilities = "NewAbilities";
    /// Ability unlocks granted by maps and mages so far.
    static constexpr std::string_view kOpenAbilities = "OpenAbilities";
    /// Level-ups one run allows.
    static constexpr std::string_view kMaxLevel = "MaxLevel";
    /// Sound effects switch (1 on, 0 off); read with default 1.
    static constexpr std::string_view kVfx = "VFX";
    /// Music switch (1 on, 0 off); read with default 1.
    static constexpr std::string_view kMusic = "Music";

    /// Best survival time in whole seconds on map `mapNumber` (from 1): "BestTime_3".
    static std::string BestTime(int mapNumber);
    /// Flag: map `mapNumber` (from 1) is unlocked: "Map_3".
    static std::string Map(int mapNumber);
    /// Flag: star `star` (0..2) of the map with index `mapIndex` (from 0, = number - 1) is earned:
    /// "Star0_2" is the first star of map 3.
    static std::string Star(int star, int mapIndex);
    /// Flag: map `mapNumber` (from 1) has been passed and the unlock of the map after it is still
    /// owed: "UnlockOwed_1" until "Map_2" is set. The menu writes it when it decides to unlock, before
    /// the first wait, so a visit cut short during the stars still pays the unlock on the next one.
    static std::string UnlockOwed(int mapNumber);
    /// Flag: mage `mageIndex` (from 0) is owned: "Mage_0".
    static std::string OwnedMage(int mageIndex);
    /// An ability prototype's key: the decimal text of its 32-bit identity, "-" when negative.
    static std::string Ability(std::int32_t identity);
};

}  // namespace rw
