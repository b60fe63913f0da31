// Script: the command language of `--script` — one command per line, `#` comments, a first
// line `#args: OPTIONS` for the scenario tests. Lines are parsed one at a time so a script read
// from standard input can be driven live by a tool; a file is checked whole before it runs.
#pragma once

#include "app/Expectation.hpp"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rw::app {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        Joystick,
        Key,
        PointerUp,
        AdWatch,
        AdClose,
        AutopilotOn,
        AutopilotOff,
        State,
        Expect,
        Screenshot,
        SetPref,
        Pref,
        Unlock,
        Quit
    };

    Kind kind = Kind::Quit;
    int line = 0;
    std::string text;  // the line as written, for messages
    double seconds = 0;  // Wait
    std::int64_t frames = 0;  // Frames
    float x = 0, y = 0;  // Joystick
    std::string name;  // Tap, Key, Screenshot (the file), SetPref/Pref (the key), Unlock (the title)
    std::int32_t value = 0;  // SetPref
    Expectation expectation;  // Expect
};

/// A line that is not a command: what is wrong with it.
struct ScriptError {
    int line = 0;
    std::string message;
};

/// One parsed line: a command, nothing (blank or comment), or an error.
using ParsedLine = std::variant<std::monostate, ScriptCommand, ScriptError>;

/// Parses one line (without its newline); `line` is its 1-based number.
ParsedLine ParseScriptLine(std::string_view text, int line);

/// Frames that `wait S` runs at 60 frames per second (rounded up, so a wait is never short).
std::int64_t FramesForSeconds(double seconds);

/// The options after `#args:` on the first line, split at spaces (empty when there is none).
std::vector<std::string> ScriptArgs(std::string_view firstLine);

/// A script's lines, one at a time.
class ScriptSource {
public:
    /// Reads the file whole and checks every line; the error names the first bad one.
    static std::variant<std::unique_ptr<ScriptSource>, ScriptError> FromFile(const std::string& path);
    /// Reads `stream` lazily: a line is parsed when the runner asks for it.
    static std::unique_ptr<ScriptSource> FromStream(std::istream& stream);

    /// The next command; empty at the end; an error for a bad line.
    std::optional<std::variant<ScriptCommand, ScriptError>> Next();

private:
    std::istream* _stream = nullptr;
    std::vector<ScriptCommand> _commands;
    std::size_t _next = 0;
    int _line = 0;
};

}  // namespace rw::app
