#include "platform/services/Vibration.hpp"

namespace rw {

void Vibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    if (_rumble) {
        _rumble(milliseconds);
    } else {
        // Headless runs go on for hours: keep the latest requests, not every one.
        if (_recorded.size() >= kMaxRecorded) _recorded.erase(_recorded.begin());
        _recorded.push_back(milliseconds);
    }
}

}  // namespace rw
