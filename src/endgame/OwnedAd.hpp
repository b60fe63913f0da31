// OwnedAd: an advertisement object held by the behaviour that shows it (the game-over screen's
// interstitial, the rewarded ones of the revival and the doubled coins). It dies with its owner;
// a copy of the owner starts without one, since an advertisement is loaded and shown for one
// owner only.
#pragma once

#include <memory>

namespace rw {

template <class Ad>
class OwnedAd {
public:
    OwnedAd() = default;
    OwnedAd(const OwnedAd&) {}
    OwnedAd& operator=(const OwnedAd&) = delete;

    Ad* Get() const { return _ad.get(); }
    explicit operator bool() const { return _ad != nullptr; }
    Ad* operator->() const { return _ad.get(); }

    void Reset(std::unique_ptr<Ad> ad = nullptr) { _ad = std::move(ad); }
    /// Hands the advertisement over, leaving this one empty.
    std::unique_ptr<Ad> Release() { return std::move(_ad); }

    /// Loaded and not yet shown.
    bool IsLoaded() const { return _ad && _ad->IsLoaded(); }
    /// Shows it when it has loaded; otherwise nothing happens.
    void ShowIfLoaded() {
        if (IsLoaded()) _ad->Show();
    }

private:
    std::unique_ptr<Ad> _ad;
};

}  // namespace rw
