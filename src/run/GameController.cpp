#include "run/GameController.hpp"

#include "platform/core/World.hpp"
#include "run/Player.hpp"

namespace rw {

void GameController::OnCreate() {
    _instance = this;
}

void GameController::GameOver() {
    World& world = GetWorld();
    world.SetTimeScale(0);
    // The mage is hidden by now; a run given up keeps its health and spends no life.
    const Player* player = world.FindObjectOfType<Player>(true);
    if (_extraLives > 0 && player && player->Value <= 0) {
        _extraLives -= 1;
        if (GameObject* revival = _revivalPanel.Get()) revival->SetActive(true);
        return;
    }
    if (GameObject* gameOver = _gameOverPanel.Get()) gameOver->SetActive(true);
}

}  // namespace rw
