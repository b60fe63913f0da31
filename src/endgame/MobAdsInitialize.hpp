// MobAdsInitialize: starts the ads client when its object is created (the map scene has one,
// the menu its own). Nothing waits for the client to be ready: advertisements are created and
// loaded on their own, and the completion status is not looked at.
#pragma once

#include "platform/core/Behaviour.hpp"

namespace rw {

class MobAdsInitialize : public Behaviour {
public:
    void OnCreate() override;
};

}  // namespace rw
