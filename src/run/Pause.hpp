// Pause: the pause panel. Open (the HUD's pause button, or the application going to the
// background) freezes the run and shows the kill count; Close (the panel's resume button) plays
// the closing animation for 1 s of real time and then lets the run go on, unless another panel
// that stops it (level-up, revival offer, game over) is still showing; GiveUp (its give-up
// button) closes and ends the run. While shown, the panel is the topmost one: it may open over
// any of those panels (the application sent to the background while an advertisement plays).
//
// The behaviour may sit on the panel object itself or on an object that is always shown with
// _panel pointing at the panel. Only the second way hears the application going to the
// background while the panel is hidden (hidden objects get no reports).
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "run/LocalizedToken.hpp"
#include "run/RunHold.hpp"

namespace rw {

class Animator;
class GameObject;

class Pause : public Behaviour, public RunHold {
public:
    /// The token of the panel's text that shows the kill count.
    LocalizedToken _tokenEnemiesKilled;
    /// The panel's own animator (trigger "Close"), taken at creation.
    Ref<Animator> _animator;
    /// The panel object; empty means this behaviour's own object.
    Ref<GameObject> _panel;

    void OnCreate() override;
    /// Keeps the shown panel above every panel shown after it.
    void OnUpdate() override;

    /// Shows the kill count of this moment, shows the panel and stops time.
    void Open();
    /// Resumes the run after the closing animation.
    void Close();
    /// Closes and ends the run through the mage's death.
    void GiveUp();
    /// Sent to the background: Open. Coming back does nothing.
    void OnApplicationPause(bool paused) override;

    /// The panel is shown (also while it is closing).
    bool IsOpen() const;
    bool HoldsRun() const override { return IsOpen(); }

private:
    GameObject& Panel() const;
    Animator* PanelAnimator();
    Sequence CloseSequence();

    bool _closing = false;
    SequenceId _closeSequence;
};

}  // namespace rw
