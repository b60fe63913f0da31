#include "progression/Ability.hpp"

#include "platform/core/GameObject.hpp"
#include "records/StoreKeys.hpp"

namespace rw {

std::int32_t Ability::IdentityOf(std::string_view assetName) {
    // 32-bit FNV-1a: simple, well spread over short names, and fixed forever, which is what a
    // store key needs. It must never change, or every unlocked ability would read as locked.
    std::uint32_t hash = 2166136261u;
    for (const char c : assetName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

void Ability::PickUpgrade() {
    if (IsCreated()) {
        Upgrade();
    } else {
        _waitingPicks.push_back(kUpgradePick);
    }
}

void Ability::PickEvolution(int indexEvolution) {
    if (IsCreated()) {
        Evolution(indexEvolution);
    } else {
        _waitingPicks.push_back(indexEvolution);
    }
}

void Ability::OnStart() {
    // After the whole copy has been created, as the panel's picks of a living mage's ability are.
    std::vector<int> picks;
    picks.swap(_waitingPicks);
    for (const int pick : picks) {
        if (pick == kUpgradePick) {
            Upgrade();
        } else {
            Evolution(pick);
        }
    }
}

std::string Ability::Key() const {
    return StoreKeys::Ability(IdentityOf(Object().Name()));
}

}  // namespace rw
