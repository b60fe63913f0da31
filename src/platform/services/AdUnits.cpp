/*
 * Turns the ad configuration's JSON into one identifier per place, indexed by the enum's value.
 * Load settles whether the file exists and hands its text to Parse, which starts from empty
 * identifiers and fills in just the entries that pass its checks. An empty string therefore marks
 * a disabled place, and Knows depends on that.
 */
#include "platform/services/AdUnits.hpp"

#include "platform/core/DataFile.hpp"
#include "platform/core/Log.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace rw {
namespace {

// Parse walks this list both to read entries and to recognise keys, so a new place belongs here as
// well as in KeyOf and kPlaces.
constexpr AdUnits::Place kAllPlaces[] = {AdUnits::Place::Interstitial, AdUnits::Place::RewardedRevival,
                                         AdUnits::Place::RewardedCoins};

}  // namespace

std::string_view AdUnits::KeyOf(Place place) {
    switch (place) {
        case Place::Interstitial:
            return "interstitial";
        case Place::RewardedRevival:
            return "rewardedRevival";
        case Place::RewardedCoins:
            return "rewardedCoins";
    }
    return {};
}

AdUnits AdUnits::Load(const std::filesystem::path& file) {
    // A build may come without advertisements; a file that is there but cannot be read is a
    // broken installation, reported like any other data file.
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // ReadDataFile.
    if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found) {
        log::Warnf("ads: {} is missing; advertisements are disabled", ShownName(file));
        return {};
    }
    return Parse(ReadDataFile(file), ShownName(file));
}

AdUnits AdUnits::Parse(std::string_view json, std::string_view source) {
    // The false turns exceptions off: bad text comes back as a discarded value, tested next.
    const auto document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded()) {
        log::Warnf("ads: {} is not valid JSON; advertisements are disabled", source);
        return {};
    }
    if (!document.is_object()) {
        log::Warnf("ads: {} must hold an object of unit identifiers; advertisements are disabled", source);
        return {};
    }
    AdUnits units;
    for (const Place place : kAllPlaces) {
        const std::string key(KeyOf(place));
        const auto entry = document.find(key);
        if (entry == document.end()) {
            log::Warnf("ads: {} has no \"{}\"; that advertisement is disabled", source, key);
        } else if (!entry->is_string() || entry->get_ref<const std::string&>().empty()) {
            // A number, null or "" ends here; the type is tested first because get_ref throws on a
            // non-string.
            log::Warnf("ads: \"{}\" in {} must be a non-empty text; that advertisement is disabled", key,
                       source);
        } else {
            units._ids[static_cast<std::size_t>(place)] = entry->get<std::string>();
        }
    }
    // A misspelt key gives two warnings: its place was missing above, and the key is unknown here.
    for (const auto& item : document.items()) {
        const bool known = std::any_of(std::begin(kAllPlaces), std::end(kAllPlaces),
                                       [&](Place place) { return KeyOf(place) == item.key(); });
        if (!known) log::Warnf("ads: {} names an unknown place \"{}\"; it is ignored", source, item.key());
    }
    return units;
}

bool AdUnits::Knows(std::string_view unitId) const {
    // Disabled places hold empty strings, so without the first test an empty unitId would match
    // one.
    return !unitId.empty() && std::find(_ids.begin(), _ids.end(), unitId) != _ids.end();
}

}  // namespace rw
