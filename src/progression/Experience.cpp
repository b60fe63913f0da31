#include "progression/Experience.hpp"

#include "platform/core/World.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/Image.hpp"
#include "progression/Abilities.hpp"
#include "records/StoreKeys.hpp"

namespace rw {

void Experience::OnCreate() {
    World& world = GetWorld();
    _instance = this;
    BecomeCurrent();
    _image = GetComponent<Image>();
    // The panel is hidden until the first level-up.
    if (Abilities* panel = world.FindObjectOfType<Abilities>(true)) _abilities = panel->Object();
    const ProgressStore* store = world.Service<ProgressStore>();
    _maxLevel = store ? store->Get(StoreKeys::kMaxLevel) : 0;
}

void Experience::OnUpdate() {
    // Frame-rate dependent on purpose: the bar must keep moving while the run stands still.
    if (Image* image = _image.Get()) image->fillAmount += (_targetValue - image->fillAmount) * _lerp;
}

int Experience::GetExperience() const {
    return _startExperience + _increase * _indexLevel;
}

void Experience::AddExperience(float value) {
    // The last level-up is behind: the bar shows full and nothing more is collected.
    if (_indexLevel >= _maxLevel) {
        _targetValue = 1;
        return;
    }
    _experience += Multiplier * value;
    const int requirement = GetExperience();
    if (_experience < static_cast<float>(requirement)) {
        _targetValue = _experience / static_cast<float>(requirement);
        return;
    }
    // A second level-up reached while the panel is still open (two kills in one physics step)
    // waits for the panel's closing call instead of being swallowed by a panel already shown.
    GameObject* panel = _abilities.Get();
    if (panel && panel->ActiveSelf()) {
        _targetValue = 1;
        return;
    }
    // One level-up per call; a surplus waits for the panel's closing call.
    _experience -= static_cast<float>(requirement);
    _indexLevel += 1;
    if (panel) panel->SetActive(true);
    if (_indexLevel == _maxLevel) return;
    // Jumps: the bar has passed its old target and starts the new level from the surplus.
    const float fill = _experience / static_cast<float>(GetExperience());
    if (Image* image = _image.Get()) image->fillAmount = fill;
    _targetValue = fill;
}

}  // namespace rw
