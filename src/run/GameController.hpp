// GameController: the run's last decision. When the mage's end sequence has run its course
// (Player::Death schedules GameOver 3 s of game time later) it stops time and shows the revival
// offer while extra lives remain and the mage really died, else the game-over screen.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class GameObject;

class GameController : public Behaviour {
public:
    /// Revival offers the run may still make; one is spent each time the offer is shown.
    int _extraLives = 0;
    /// The hidden panels this controller shows: the object carrying the revival offer and the
    /// object carrying the game-over screen. Set by the scene.
    Ref<GameObject> _revivalPanel;
    Ref<GameObject> _gameOverPanel;

    /// The controller of the loaded map scene (null when there is none); set at creation.
    static GameController* Instance() { return _instance.Get(); }

    void OnCreate() override;

    /// Stops time and shows the revival offer or the game-over screen.
    void GameOver();

private:
    static inline Ref<GameController> _instance;
};

}  // namespace rw
