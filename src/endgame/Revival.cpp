#include "endgame/Revival.hpp"

#include "endgame/GameOver.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "run/CameraZoom.hpp"
#include "run/Player.hpp"

namespace rw {
namespace {

constexpr float kInvulnerabilitySeconds = 3;
constexpr float kClosingSeconds = 1;
constexpr std::string_view kCloseTrigger = "Close";

/// Normalised linear interpolation, along the shorter way round.
Quat Nlerp(const Quat& from, const Quat& to, float t) {
    const Quat end = glm::dot(from, to) < 0 ? -to : to;
    return glm::normalize(from * (1 - t) + end * t);
}

}  // namespace

void Revival::OnCreate() {
    image = GetComponent<Image>();
    _animator = GetComponent<Animator>();
    targetColor = colorDefault;
}

void Revival::OnEnable() {
    _chosen = false;
}

void Revival::OnUpdate() {
    const float fraction = Clamp01(lerp * GetWorld().Time().UnscaledDeltaTime());
    if (Transform* tilted = panel.Get()) {
        const Quat target = glm::angleAxis(targetAngle * kDegToRad, Vec3(1, 0, 0));
        tilted->SetLocalRotation(Nlerp(tilted->LocalRotation(), target, fraction));
    }
    if (Image* shown = image.Get()) shown->color = Lerp(shown->color, targetColor, fraction);
}

void Revival::OnEnter(float direction) {
    targetAngle = angle * direction;
    targetColor = direction > 0 ? colorRevival : direction < 0 ? colorDeath : colorDefault;
}

void Revival::Revive() {
    // Declined already (the game-over screen is up), or revived already.
    if (_chosen) return;
    _chosen = true;
    World& world = GetWorld();
    // Hidden since its death.
    if (Player* player = world.FindObjectOfType<Player>(true)) {
        player->Revival();
        // Game time: the three seconds count once the run goes on.
        player->Invulnerability(kInvulnerabilitySeconds, true);
    }
    if (AudioSource* sound = _reviveSound.Get()) sound->Play();
    if (Animator* animator = _animator.Get()) animator->SetTrigger(kCloseTrigger);
    StartSequence(Closing());
    CameraZoom::ZoomIn();
}

Sequence Revival::Closing() {
    co_await WaitRealSeconds{kClosingSeconds};
    // Not while the pause panel (the application sent to the background meanwhile) is up.
    RunHold::Release(GetWorld(), *this);
    // Last: hiding ends this sequence.
    Object().SetActive(false);
}

void Revival::Death() {
    if (_chosen) return;
    _chosen = true;
    // The time scale stays 0, and this panel closes under the screen.
    if (GameOver* gameOver = GetWorld().FindObjectOfType<GameOver>(true)) gameOver->Object().SetActive(true);
    if (Animator* animator = _animator.Get()) animator->SetTrigger(kCloseTrigger);
}

}  // namespace rw
