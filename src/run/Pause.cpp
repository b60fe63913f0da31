#include "run/Pause.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "run/Player.hpp"
#include "run/Score.hpp"

namespace rw {
namespace {
constexpr float kCloseSeconds = 1;
}

void Pause::OnCreate() {
    _animator = Panel().GetComponent<Animator>();
}

GameObject& Pause::Panel() const {
    return _panel ? *_panel : Object();
}

Animator* Pause::PanelAnimator() {
    // Taken at creation; the panel may be opened before its object was ever shown.
    if (!_animator) _animator = Panel().GetComponent<Animator>();
    return _animator.Get();
}

void Pause::OnUpdate() {
    if (!IsOpen()) return;
    Transform& panel = Panel().GetTransform();
    const Transform* parent = panel.Parent();
    if (parent && panel.SiblingIndex() != parent->ChildCount() - 1) panel.SetAsLastSibling();
}

bool Pause::IsOpen() const {
    return Panel().ActiveSelf();
}

void Pause::Open() {
    World& world = GetWorld();
    if (_closing) {
        // Reopened while closing (sent to the background right after resume): stay open.
        StopSequence(_closeSequence);
        _closing = false;
        if (Animator* animator = PanelAnimator()) animator->Restart();
    }
    _tokenEnemiesKilled.SetValue(world, Score::enemiesKilled);
    // Over whatever panel is up, so Resume is never covered.
    Panel().GetTransform().SetAsLastSibling();
    Panel().SetActive(true);
    world.SetTimeScale(0);
}

void Pause::Close() {
    if (_closing) return;
    _closeSequence = StartSequence(CloseSequence());
}

Sequence Pause::CloseSequence() {
    _closing = true;
    if (Animator* animator = PanelAnimator()) animator->SetTrigger("Close");
    // Real time: the run is still frozen while the panel closes.
    co_await WaitRealSeconds{kCloseSeconds};
    _closing = false;
    // A panel that stopped the run before or while this one was shown keeps it stopped.
    RunHold::Release(GetWorld(), *this);
    // Last, since hiding the panel may end this sequence.
    Panel().SetActive(false);
}

void Pause::GiveUp() {
    // The time scale is still 0, so the mage's delayed end counts only once the run resumes.
    Close();
    // A mage already dead and hidden is not found: then only the panel closes.
    if (GameObject* mage = GetWorld().FindWithTag("Player")) {
        if (Player* player = mage->GetComponent<Player>()) player->Death();
    }
}

void Pause::OnApplicationPause(bool paused) {
    if (paused) Open();
}

}  // namespace rw
