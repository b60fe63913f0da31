// GameOver: the screen a run ends on, on the hidden game-over panel that GameController (or a
// declined revival) shows while time stands still, so everything here runs in real time. When
// shown it loads an interstitial advertisement, shows the run's time and kills, stores the map's
// best time and reports the run; about two seconds later it pays the run's coins into the store
// and the pending count and counts them up. CoinsAd calls Get2XCoins after a watched advertisement
// for the doubled payout; the restart and menu buttons call Restart and Menu, which show the
// interstitial on the way out if it has loaded. A tap anywhere hurries the screen's animation.
//
// The map number n is the active scene's build index ("Map_" + n).
#pragma once

#include "endgame/OwnedAd.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/services/InterstitialAd.hpp"
#include "run/LocalizedToken.hpp"
#include "run/RunHold.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace rw {

class Animator;
class AudioSource;
class GameObject;
class Text;
class Vignette;

class GameOver : public Behaviour, public RunHold {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// Receives the run's time as minutes and seconds.
    LocalizedToken _tokenTime;
    /// Receives the run's kill count.
    LocalizedToken _tokenEnemiesKilled;
    /// Shows "+" and the coins counted so far; its initial content stays when nothing is paid.
    Ref<Text> _textCoins;
    /// The animator's "Speed" while a tap hurries the screen, and for how many real seconds.
    float _speed = 3;
    float _duration = 0.5f;

    /// Coins already added to the store's "Coins" but not yet flown into the menu's counter.
    /// Every payout adds to it; only the menu's wallet lowers it. Lives as long as the program.
    static inline std::int32_t Coins = 0;

    /// The screen's buttons (restart, menu, doubled coins), hidden until the run's first payout
    /// is in the store: leaving earlier would lose the run's coins.
    Ref<GameObject> _buttons;
    /// Plays while the coins count up (may be empty).
    Ref<AudioSource> _countSound;
    /// The interstitial ad unit identifier, from the build's advertisement configuration; empty
    /// leaves the screen without an interstitial.
    std::string interstitialUnitId;

    void OnCreate() override;
    /// The screen is shown: interstitial, statistics, best time, report, then the payout.
    void OnEnable() override;
    /// Fades the vignette; a released pointer hurries the animation.
    void OnUpdate() override;

    /// The doubled payout, on top of the first one; called when the coins advertisement has paid.
    void Get2XCoins();
    /// Loads this map again. Does nothing before the run's first payout is stored.
    void Restart();
    /// Loads the menu. Does nothing before the run's first payout is stored.
    void Menu();

    /// Shown: the run is over and stands still.
    bool HoldsRun() const override { return Object().ActiveInHierarchy(); }

    /// The run's first payout is in the store, so the screen may be left.
    bool PaidOut() const { return _paidOut; }

private:
    Sequence StatisticsWait();
    Sequence Payout(float startCount, float multiplier);
    /// Pays multiplier × the run's coins into the store and the pending count; returns them.
    std::int32_t PayIn(float multiplier);
    Sequence Hurry();
    void Leave(std::string_view scene);

    Ref<Vignette> _vignette;
    OwnedAd<InterstitialAd> interstitialAd;
    Ref<Animator> _animator;
    bool _paidOut = false;
    /// Coins this showing has paid so far: where the doubled count-up goes on from.
    std::int32_t _paidThisShowing = 0;
    /// Count-ups started on this showing; only the newest one writes the coin text.
    std::uint32_t _countUps = 0;
};

}  // namespace rw
