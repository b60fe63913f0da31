// ScriptRunner: plays a script against the running game. Before each frame the application
// asks it what to do; it runs every command up to the next `wait` or `frames` between the two
// frames, and answers how long to run before asking again. Output (`state`, `pref`) goes to
// standard output at once, so a tool reading it sees each answer as it is printed.
#pragma once

#include "app/Script.hpp"
#include "app/ScriptActions.hpp"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace rw::app {

class ScriptRunner {
public:
    ScriptRunner(std::unique_ptr<ScriptSource> source, ScriptActions& actions, std::ostream& out,
                 std::ostream& errors);

    enum class Status {
        Running,  // run frames as NextRun() says, then call Advance again
        Finished,  // the script ended or said quit: exit 0
        Failed,  // a command failed (its message is printed): exit 1
    };

    /// What to run before the next call: a number of frames, or (with a real clock) seconds.
    struct Run {
        std::int64_t frames = 0;
        double seconds = 0;
        bool bySeconds = false;
    };

    /// Runs commands up to the next wait; `realClock` makes `wait` count seconds rather than frames.
    Status Advance(bool realClock);
    const Run& NextRun() const { return _run; }

private:
    Status Execute(const ScriptCommand& command, bool realClock);
    Status Fail(int line, const std::string& message);

    std::unique_ptr<ScriptSource> _source;
    ScriptActions& _actions;
    std::ostream& _out;
    std::ostream& _errors;
    Run _run;
};

}  // namespace rw::app
