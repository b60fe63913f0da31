#include "platform/services/Vibration.hpp"

namespace rw {

void Vibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    if (_rumble) {
        _rumble(milliseconds);
    } else {
        _recorded.push_back(milliseconds);
    }
}

}  // namespace rw
