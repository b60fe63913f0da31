// AdUnits: the ad unit identifier of each advertisement place, read from data/config/ads.json:
//   {"interstitial": "...", "rewardedRevival": "...", "rewardedCoins": "..."}
// A missing or malformed file disables every place, a missing or empty entry its own place, each
// with a warning; a disabled place's advertisement never loads and the game plays on without it.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace rw {

class AdUnits {
public:
    enum class Place { Interstitial, RewardedRevival, RewardedCoins };
    static constexpr std::size_t kPlaces = 3;

    /// No identifiers: every place disabled.
    AdUnits() = default;

    /// Reads `file`; never throws (faults are warnings, see above).
    static AdUnits Load(const std::filesystem::path& file);

    /// Reads the configuration from JSON text; `source` names it in warnings.
    static AdUnits Parse(std::string_view json, std::string_view source);

    /// The identifier of `place`; empty when the place is disabled.
    const std::string& UnitId(Place place) const { return _ids[static_cast<std::size_t>(place)]; }
    bool Enabled(Place place) const { return !UnitId(place).empty(); }

    /// Whether `unitId` is the configured identifier of some place.
    bool Knows(std::string_view unitId) const;

    /// The name of `place` in the configuration file.
    static std::string_view KeyOf(Place place);

private:
    std::array<std::string, kPlaces> _ids;
};

}  // namespace rw
