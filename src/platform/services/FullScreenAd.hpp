// FullScreenAd: what interstitial and rewarded advertisements share. An advertisement is loaded
// once, shown at most once, and no longer loaded after it was shown. Created by an AdsClient,
// owned by the behaviour that shows it; main thread only.
#pragma once

#include "platform/services/AdRequest.hpp"

#include <functional>

namespace rw {

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    /// Starts loading; only the first call counts. The loaded report arrives on the main thread.
    virtual void Load(const AdRequest& request) = 0;

    /// Loaded and not yet shown.
    virtual bool IsLoaded() const = 0;

    /// Puts the advertisement on screen if it is loaded; otherwise does nothing.
    virtual void Show() = 0;

    /// Called on the main thread when the advertisement has left the screen.
    virtual void SetClosedHandler(std::function<void()> handler) = 0;
};

}  // namespace rw
