/*
 * Joins fixed prefixes to decimal numbers to spell the numbered keys.
 */
#include "records/StoreKeys.hpp"

namespace rw {

std::string StoreKeys::BestTime(int mapNumber) {
    return "BestTime_" + std::to_string(mapNumber);
}

std::string StoreKeys::Map(int mapNumber) {
    return "Map_" + std::to_string(mapNumber);
}

// Takes the index, not the map number: Star(0, 3) belongs to map 4.
std::string StoreKeys::Star(int star, int mapIndex) {
    return "Star" + std::to_string(star) + "_" + std::to_string(mapIndex);
}

std::string StoreKeys::UnlockOwed(int mapNumber) {
    return "UnlockOwed_" + std::to_string(mapNumber);
}

std::string StoreKeys::OwnedMage(int mageIndex) {
    return "Mage_" + std::to_string(mageIndex);
}

// Bare digits cannot clash with the other keys, which start with a letter.
std::string StoreKeys::Ability(std::int32_t identity) {
    return std::to_string(identity);
}

}  // namespace rw
