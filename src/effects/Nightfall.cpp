/*
 * Watches the run clock for a change of phase, which starts the banner, and moves the shade's
 * level towards the present phase. The two run on separate timers, so either may finish first.
 */
#include "effects/Nightfall.hpp"

#include "platform/core/World.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "run/EnemySpawner.hpp"
#include "run/Score.hpp"

#include <algorithm>

namespace rw {
namespace {

/// Share of the banner's time spent fading in, and out.
constexpr float kBannerFadeIn = 0.15f;
constexpr float kBannerFadeOut = 0.3f;

float SmoothStep(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

void Nightfall::OnUpdate() {
    const float dt = GetWorld().Time().DeltaTime();
    const bool night = EnemySpawner::IsNight(Score::Time);
    if (night != _night) {
        _night = night;
        ShowBanner(night ? _nightPhrase : _dawnPhrase);
    }

    // A fade time of 0 changes the light in one frame instead of dividing by zero. A phase that
    // turns midway fades back from the level reached, without a jump.
    const float step = _fadeSeconds > 0 ? dt / _fadeSeconds : 1;
    _level = std::clamp(_level + (_night ? step : -step), 0.0f, 1.0f);
    if (Image* shade = _shade.Get()) shade->color.a = _darkness * Darkening();

    if (_bannerAge < 0) return;
    _bannerAge += dt;
    CanvasGroup* banner = _banner.Get();
    if (_bannerAge >= _bannerSeconds) {
        _bannerAge = -1;
        if (banner) banner->Object().SetActive(false);
        return;
    }
    const float share = _bannerSeconds > 0 ? _bannerAge / _bannerSeconds : 1;
    // The smallest of the three wins: share 0.075 gives 0.075 / 0.15 = 0.5, 0.5 gives 1, and 0.85
    // gives 0.15 / 0.3 = 0.5.
    const float alpha = std::min({1.0f, share / kBannerFadeIn, (1 - share) / kBannerFadeOut});
    if (banner) banner->alpha = alpha;
}

float Nightfall::Darkening() const {
    return SmoothStep(_level);
}

void Nightfall::ShowBanner(const std::string& phrase) {
    if (LocalizedLabel* label = _bannerLabel.Get()) label->SetName(phrase);
    _bannerAge = 0;
    if (CanvasGroup* banner = _banner.Get()) {
        banner->alpha = 0;
        banner->Object().SetActive(true);
    }
}

}  // namespace rw
