// RunSummary: follows the runs of a session from frame to frame so the headless end of `./play`
// can close with one line a person reads ("Survived 2:00 on Whispering Meadow — level 7, 48
// enemies defeated, 35 coins") beside the summary line that tools parse. The application calls
// Observe after every frame and Line once at the end.
#pragma once

#include <string>

namespace rw {
class Localization;
class World;
}  // namespace rw

namespace rw::app {

class RunSummary {
public:
    /// What is known of one run.
    struct Record {
        int map = 0;  // 0: no run yet
        float time = 0;
        int kills = 0;
        int level = 0;
        int coins = 0;       // paid by its game-over screen so far
        bool ended = false;  // its game-over screen was shown
    };

    /// Reads the run of the loaded map scene, if any; a new map scene or a run clock that went
    /// back starts a new record.
    void Observe(const World& world);

    const Record& Last() const { return _last; }
    int Runs() const { return _runs; }

    /// The line for the last run in the current language, or a plain note that none was played.
    std::string Line(const Localization* texts) const;

private:
    Record _last;
    int _runs = 0;
    bool _inMap = false;
    int _pendingSeen = 0;
};

}  // namespace rw::app
