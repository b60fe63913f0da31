/*
 * Sends vibration requests of several lengths through one Vibration object and checks where they
 * arrive. With no rumble callback set, a positive length is added to the recorded list; with one
 * set, the callback receives it and the list stays as it was.
 */
#include "platform/services/Vibration.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Vibration, GoesToTheRumbleWhenThereIsOneAndIsRecordedOtherwise) {
    Vibration vibration;
    vibration.Vibrate(50);
    vibration.Vibrate(0);  // nothing asked for
    vibration.Vibrate(-3);
    EXPECT_THAT(vibration.Recorded(), ElementsAre(50));

    std::vector<int> rumbled;
    vibration.SetRumble([&](int milliseconds) { rumbled.push_back(milliseconds); });
    vibration.Vibrate(50);
    vibration.Vibrate(120);
    EXPECT_THAT(rumbled, ElementsAre(50, 120));
    EXPECT_THAT(vibration.Recorded(), ElementsAre(50));

    // Clearing the callback sends requests back to the list; `rumbled` must stay at two entries
    // from here on.
    vibration.SetRumble(nullptr);  // the gamepad was unplugged
    vibration.ClearRecorded();
    vibration.Vibrate(30);
    EXPECT_THAT(vibration.Recorded(), ElementsAre(30));
    EXPECT_THAT(rumbled, ElementsAre(50, 120));
}

}  // namespace
}  // namespace rw::test
