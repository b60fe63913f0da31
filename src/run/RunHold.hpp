// RunHold: what the panels that stop the run share — the pause panel, the level-up panel, the
// revival offer and the game-over screen. Each stops time when it is shown; when one of them lets
// go, the run goes on only if no other one still holds it. So the order in which they open and
// close (the application sent to the background while the revival offer is up, a revival paid
// while the pause panel is up) never leaves the run frozen with no panel, nor running under one.
#pragma once

namespace rw {

class World;

class RunHold {
public:
    /// The panel holds the run now: it is shown, closing included.
    virtual bool HoldsRun() const = 0;

    /// Some panel other than `except` holds the run.
    static bool Held(const World& world, const RunHold* except = nullptr);
    /// `closing` lets go of the run: time scale 1 unless another panel still holds it.
    static void Release(World& world, const RunHold& closing);

protected:
    RunHold() = default;
    RunHold(const RunHold&) = default;
    RunHold& operator=(const RunHold&) = default;
    ~RunHold() = default;
};

}  // namespace rw
