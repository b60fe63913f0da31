// Vibration: the device vibration call. The mage asks for a short vibration on every hit taken;
// the SDL backend sets a rumble callback while a gamepad is connected. Without one, requests are
// only recorded, which is what tests look at.
#pragma once

#include <functional>
#include <vector>

namespace rw {

class Vibration {
public:
    using Rumble = std::function<void(int milliseconds)>;

    /// Asks for a vibration of `milliseconds`; zero or less asks for nothing.
    void Vibrate(int milliseconds);

    /// Where vibrations go from now on; an empty function goes back to recording.
    void SetRumble(Rumble rumble) { _rumble = std::move(rumble); }
    bool HasRumble() const { return static_cast<bool>(_rumble); }

    Vibration() { _recorded.reserve(kMaxRecorded); }

    /// How many recorded requests are kept; older ones give way.
    static constexpr std::size_t kMaxRecorded = 256;
    /// The latest requests made without a rumble, oldest first.
    const std::vector<int>& Recorded() const { return _recorded; }
    void ClearRecorded() { _recorded.clear(); }

private:
    Rumble _rumble;
    std::vector<int> _recorded;
};

}  // namespace rw
