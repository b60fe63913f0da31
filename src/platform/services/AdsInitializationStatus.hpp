// AdsInitializationStatus: what the ads client tells the initialisation callback once it is ready.
#pragma once

#include <string>

namespace rw {

struct AdsInitializationStatus {
    bool ready = false;
    std::string description;
};

}  // namespace rw
