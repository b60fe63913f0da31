// Score: the run clock and the kill count, and the clock on the HUD text it sits on. The
// statics outlive the map scene (the game-over screen, the spawner's waves and the pause panel
// read them) and are set back to 0 when a new map scene's Score is created. GetTime formats
// seconds for every screen that shows a time.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

#include <string>

namespace rw {

class GameObject;
class Text;

class Score : public Behaviour {
public:
    /// Game seconds survived in the current run.
    static inline float Time = 0;
    /// Enemies killed in the current run.
    static inline int enemiesKilled = 0;

    /// This object's own text, taken at creation.
    Ref<Text> textTime;
    /// The object tagged "Player", looked up when the clock first runs.
    Ref<GameObject> player;

    /// Counts one kill; called by an enemy's death by damage.
    static void EnemyKilled();
    /// Whole seconds as minutes and seconds: 59 -> "00:59", 600 -> "10:00", 6000 -> "100:00".
    static std::string GetTime(int time);

    void OnCreate() override;
    void OnStart() override;
    /// Advances the clock while the mage is shown; rewrites the HUD text every frame.
    void OnUpdate() override;
};

}  // namespace rw
