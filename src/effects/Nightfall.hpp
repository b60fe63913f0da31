// Nightfall: shows the player that night has come. While a night phase of the run clock lasts
// the view is shaded, the light easing down at nightfall and back up at dawn, and a short banner
// names the change as it happens. Reads the run clock each frame; in game time, so a paused run
// holds the light and the banner where they are.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

#include <string>

namespace rw {

class CanvasGroup;
class Image;
class LocalizedLabel;

class Nightfall : public Behaviour {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// The shade over the world; its colour's alpha goes from 0 by day to `_darkness` at night.
    Ref<Image> _shade;
    float _darkness = 0;
    /// Game seconds the light takes to change.
    float _fadeSeconds = 1;
    /// The banner, shown through its group's alpha, and the label that names the change.
    Ref<CanvasGroup> _banner;
    Ref<LocalizedLabel> _bannerLabel;
    std::string _nightPhrase;
    std::string _dawnPhrase;
    /// Game seconds the banner stays, fading in and out within them.
    float _bannerSeconds = 1;

    void OnUpdate() override;

    /// How far night has fallen: 0 by day, 1 once the light has fully changed.
    float Darkening() const;
    bool IsNight() const { return _night; }

private:
    void ShowBanner(const std::string& phrase);

    bool _night = false;
    float _level = 0;       // 0 to 1, linear in time; shown eased
    float _bannerAge = -1;  // game seconds since the banner came; below 0 while none is shown
};

}  // namespace rw
