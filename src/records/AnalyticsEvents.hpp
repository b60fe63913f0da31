// AnalyticsEvents: the catalogue of every usage event the game reports — the one place their
// names and parameters are spelled, as StoreKeys is for the store. Each builder makes the event;
// Send hands it to the world's analytics client in the log form the event calls for. Senders:
// the game-over screen (GameEnd), the menu's play button (GameStart), the menu's unlocking
// sequence (Stars, MapPassed) and the shop (MagePurchase). Nothing else is ever reported.
//
// n is a map number (from 1), m a mage index (from 0); every number is plain decimal text.
#pragma once

#include "platform/services/AnalyticsEvent.hpp"

namespace rw {

class World;

struct AnalyticsEvents {
    /// "Game_Start" with "Mage" = the chosen mage index.
    static AnalyticsEvent GameStart(int mage);
    /// "Game_End_" + n with "Game_Duration" = "Time_" + whole minutes of `wholeSeconds`.
    static AnalyticsEvent GameEnd(int mapNumber, int wholeSeconds);
    /// "Stars" with "Map" = "Map_" + n and "Stars" = "Star_" + s, s = 1, 2 or 3.
    static AnalyticsEvent Stars(int mapNumber, int star);
    /// "Map_Passed_" + n with "Best_Time" = "Best_Time_" + the best time in whole seconds.
    static AnalyticsEvent MapPassed(int mapNumber, int bestTime);
    /// "Mage_Purchase_" + m, without parameters.
    static AnalyticsEvent MagePurchase(int mage);

    /// Hands `event` to the world's analytics client (without one it is dropped): no parameter,
    /// one parameter or the list form, as the event has.
    static void Send(const World& world, AnalyticsEvent event);
};

}  // namespace rw
