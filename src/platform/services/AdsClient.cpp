/*
 * Looks the client up on each call, so no pointer to it is kept.
 */
#include "platform/services/AdsClient.hpp"

#include "platform/core/World.hpp"

namespace rw {

bool AdvertisementCovers(const World& world) {
    const AdsClient* client = world.Service<AdsClient>();
    return client && client->ShowingFullScreen();
}

}  // namespace rw
