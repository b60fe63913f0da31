// InterstitialAd: a full-screen advertisement without reward, shown when the player leaves the
// game-over screen.
#pragma once

#include "platform/services/FullScreenAd.hpp"

namespace rw {

class InterstitialAd : public FullScreenAd {};

}  // namespace rw
