// Revival: the revival offer, on the hidden revival panel that GameController shows (time scale
// 0) when the mage died with an extra life left. The panel tilts toward the choice the interface
// reports with OnEnter and takes on that choice's colour, in real time. RevivalAd calls Revive
// once its advertisement has paid: the mage comes back and, after the panel's one-second
// closing, the run goes on. The decline button calls Death, which shows the game-over screen
// over the closing panel.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"
#include "run/RunHold.hpp"

namespace rw {

class Animator;
class AudioSource;
class Image;
class Transform;

class Revival : public Behaviour, public RunHold {
public:
    // ---- Scene values ------------------------------------------------------------------
    /// Speed of the tilt and colour transitions, per second of real time.
    float lerp = 6;
    /// Degrees of tilt toward a choice, about the panel's horizontal axis.
    float angle = 20;
    /// The colour while the revive choice, the decline choice or neither is selected.
    Color colorRevival{0.2f, 0.6f, 0.35f, 0.6f};
    Color colorDeath{0.6f, 0.12f, 0.15f, 0.6f};
    Color colorDefault{0, 0, 0, 0.55f};
    /// The part of the panel that tilts.
    Ref<Transform> panel;
    /// Plays when the mage comes back (may be empty).
    Ref<AudioSource> _reviveSound;

    void OnCreate() override;
    void OnEnable() override;
    /// Moves the tilt and the colour toward their targets.
    void OnUpdate() override;

    /// Selects a choice: above 0 the revival, below 0 the decline, 0 neither; the tilt is
    /// `angle` × `direction`.
    void OnEnter(float direction);
    /// Brings the mage back with 3 s of invulnerability and closes the panel; time starts again
    /// after 1 s of real time.
    void Revive();
    /// Declines: shows the game-over screen and lets the panel close under it.
    void Death();

    /// Shown, closing included: the run stands still.
    bool HoldsRun() const override { return Object().ActiveInHierarchy(); }

    float TargetAngle() const { return targetAngle; }
    Color TargetColor() const { return targetColor; }

private:
    Sequence Closing();

    Ref<Image> image;
    Color targetColor;
    float targetAngle = 0;
    Ref<Animator> _animator;
    /// A choice was made on this showing; the other one no longer counts.
    bool _chosen = false;
};

}  // namespace rw
