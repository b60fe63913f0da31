/*
 * Drives a script by pulling commands from the ScriptSource and applying them through
 * ScriptActions. Advance loops over Next and Execute until a command asks for time, the script
 * ends or something fails. Time requests are left in _run, which the caller reads through NextRun
 * before calling Advance again. Failures go through Fail, which prints the message and yields the
 * status that ends the loop.
 */
#include "app/ScriptRunner.hpp"

#include <ostream>

namespace rw::app {

// Takes ownership of the source but keeps only references to the actions and both streams, which
// must outlive the runner.
ScriptRunner::ScriptRunner(std::unique_ptr<ScriptSource> source, ScriptActions& actions, std::ostream& out,
                           std::ostream& errors)
    : _source(std::move(source)), _actions(actions), _out(out), _errors(errors) {}

ScriptRunner::Status ScriptRunner::Fail(int line, const std::string& message) {
    _errors << "script line " << line << ": " << message << std::endl;
    return Status::Failed;
}

ScriptRunner::Status ScriptRunner::Advance(bool realClock) {
    // Clears the previous request; otherwise an old wait would still look pending and stop the
    // loop after the first command.
    _run = {};
    while (true) {
        auto next = _source->Next();
        if (!next) return Status::Finished;
        if (const auto* error = std::get_if<ScriptError>(&*next)) return Fail(error->line, error->message);
        const auto& command = std::get<ScriptCommand>(*next);
        const Status status = Execute(command, realClock);
        if (status != Status::Running) return status;
        // A zero request does not stop the loop, so after "wait 0" or "frames 0" the next command
        // runs before the same frame.
        if (_run.frames > 0 || _run.seconds > 0) return Status::Running;
    }
}

ScriptRunner::Status ScriptRunner::Execute(const ScriptCommand& command, bool realClock) {
    using Kind = ScriptCommand::Kind;
    // Adds the script's own text to an action's error, giving for example "message (tap Play)"; no
    // error means the script carries on.
    auto failIf = [&](const std::optional<std::string>& error) {
        return error ? Fail(command.line, *error + " (" + command.text + ")") : Status::Running;
    };
    switch (command.kind) {
        case Kind::Wait:
            if (realClock) {
                _run.bySeconds = true;
                _run.seconds = command.seconds;
            } else {
                _run.frames = FramesForSeconds(command.seconds);
            }
            return Status::Running;
        case Kind::Frames: _run.frames = command.frames; return Status::Running;
        case Kind::Tap: return failIf(_actions.Tap(command.name));
        case Kind::Joystick: _actions.Joystick(command.x, command.y); return Status::Running;
        case Kind::Key: _actions.Key(command.name); return Status::Running;
        case Kind::PointerUp: _actions.PointerUp(); return Status::Running;
        case Kind::AdWatch: return failIf(_actions.EndAd(true));
        case Kind::AdClose: return failIf(_actions.EndAd(false));
        case Kind::AutopilotOn: _actions.SetAutopilot(true); return Status::Running;
        case Kind::AutopilotOff: _actions.SetAutopilot(false); return Status::Running;
        case Kind::State: _out << _actions.State().ToJson() << std::endl; return Status::Running;
        case Kind::Expect: {
            const Expectation& e = command.expectation;
            // The state is built anew for each check, so it includes the effects of commands run
            // just before it.
            const Expectation::Outcome outcome = e.Check(_actions.State());
            if (outcome.passed) return Status::Running;
            // Reads like "expected run.level >= 3, actual 2", with the problem appended in
            // brackets if there is one.
            std::string message = "expected " + e.path + " " + std::string(CompareOpText(e.op)) + " " + e.value +
                                  ", actual " + outcome.actual;
            if (!outcome.problem.empty()) message += " (" + outcome.problem + ")";
            return Fail(command.line, message);
        }
        case Kind::Screenshot: return failIf(_actions.Screenshot(command.name));
        case Kind::SetPref: _actions.SetPref(command.name, command.value); return Status::Running;
        case Kind::Pref: {
            const auto value = _actions.Pref(command.name);
            if (value) {
                _out << command.name << '=' << *value << std::endl;
            } else {
                _out << command.name << " absent" << std::endl;
            }
            return Status::Running;
        }
        case Kind::Unlock: return failIf(_actions.Unlock(command.name));
        // Ends the script without reading the lines after it.
        case Kind::Quit: return Status::Finished;
    }
    return Status::Running;
}

}  // namespace rw::app
