/*
 * Looks up the world's ads client once on creation and initialises it, skipping a world without
 * one.
 */
#include "endgame/MobAdsInitialize.hpp"

#include "platform/core/World.hpp"
#include "platform/services/AdsClient.hpp"

namespace rw {

void MobAdsInitialize::OnCreate() {
    if (AdsClient* client = GetWorld().Service<AdsClient>())
        client->Initialize([](const AdsInitializationStatus&) {});
}

}  // namespace rw
