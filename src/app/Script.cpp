/*
 * Turns script text into ScriptCommand values and hands them out one at a time. ParseScriptLine
 * trims a line, drops blanks and comments, cuts off the first word and lets ParseCommand check the
 * rest, giving either a filled command or a ScriptError carrying the line number. ScriptSource
 * feeds lines through it in one of two modes, chosen by whether _stream is set: a file is parsed
 * completely up front, while a stream is parsed line by line as Next is called. The helpers pass
 * string_views into the caller's text, so whatever a command keeps is copied into its own strings.
 */
#include "app/Script.hpp"

#include "app/TextNumbers.hpp"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>

namespace rw::app {
namespace {

using Kind = ScriptCommand::Kind;

// Stripping '\r' lets a script with Windows line endings parse the same, as getline leaves that
// character at the end. The result is a view into `text`, empty when there is nothing but blanks.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits off the first word; `rest` keeps everything after it, trimmed.
std::string_view Word(std::string_view& rest) {
    rest = Trim(rest);
    // With no blank left, `end` is npos, so the word takes all that remains and `rest` becomes
    // empty; a further call then returns an empty word, which callers read as a missing argument.
    const auto end = rest.find_first_of(" \t");
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
    return word;
}

bool KnownKey(std::string_view key) {
    static constexpr std::array<std::string_view, 13> kNamed = {
        "Escape", "Space", "Enter", "Tab", "Backspace", "Up", "Down", "Left", "Right", "Shift", "Ctrl", "Alt",
        "Delete"};
    if (key.size() == 1) {
        const char c = key[0];
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    // A lone "F" was already handled above as a letter key, so this needs one or two characters
    // after it: "F12" passes and "F13" does not.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        const auto n = WholeNumber<int>(key.substr(1));
        return n && *n >= 1 && *n <= 12;
    }
    for (const std::string_view named : kNamed) {
        if (key == named) return true;
    }
    return false;
}

ScriptError Error(int line, std::string message) { return ScriptError{line, std::move(message)}; }

// `command` arrives with its line and text already set; each branch adds its kind and arguments
// and returns it. `rest` is a local view that the Word calls consume, so the order of those calls
// is the order of the arguments.
ParsedLine ParseCommand(std::string_view word, std::string_view rest, ScriptCommand command) {
    const int line = command.line;
    const std::string what(word);
    auto noArguments = [&](Kind kind) -> ParsedLine {
        if (!rest.empty()) return Error(line, what + " takes no arguments, got '" + std::string(rest) + "'");
        command.kind = kind;
        return command;
    };
    auto oneWord = [&](Kind kind, std::string_view meaning) -> ParsedLine {
        const std::string_view value = Word(rest);
        if (value.empty()) return Error(line, what + " needs " + std::string(meaning));
        // After Word, `rest` holds whatever followed the value, so a name containing a space is
        // refused: "tap Play Now" reports 'Now' as the extra part.
        if (!rest.empty()) return Error(line, what + " takes one " + std::string(meaning) + ", got more: '" + std::string(rest) + "'");
        command.kind = kind;
        command.name = std::string(value);
        return command;
    };

    if (word == "wait") {
        const auto seconds = FiniteNumber(rest);
        if (!seconds || *seconds < 0) return Error(line, "wait needs a number of seconds (0 or more), got '" + std::string(rest) + "'");
        command.kind = Kind::Wait;
        command.seconds = *seconds;
        return command;
    }
    if (word == "frames") {
        const auto frames = WholeNumber<std::int64_t>(rest);
        if (!frames || *frames < 0) return Error(line, "frames needs a whole number of frames (0 or more), got '" + std::string(rest) + "'");
        command.kind = Kind::Frames;
        command.frames = *frames;
        return command;
    }
    if (word == "tap") return oneWord(Kind::Tap, "the name of a button or toggle");
    if (word == "joystick") {
        // X and Y are read in separate statements because each Word call shortens `rest`; what is
        // left afterwards must be empty.
        const auto x = FiniteNumber(Word(rest));
        const auto y = FiniteNumber(Word(rest));
        if (!x || !y || !rest.empty()) return Error(line, "joystick needs two numbers X Y");
        double length = std::hypot(*x, *y);
        // Keeps the stick within the unit circle without changing its direction: 3 4 has length 5,
        // so the scale is 0.2 and the result is (0.6, 0.8), while 0.3 0.4 stays as written.
        const double scale = length > 1 ? 1 / length : 1;
        command.kind = Kind::Joystick;
        command.x = static_cast<float>(*x * scale);
        command.y = static_cast<float>(*y * scale);
        return command;
    }
    if (word == "key") {
        ParsedLine parsed = oneWord(Kind::Key, "a key name (R, T, Escape, ...)");
        // get_if yields null when oneWord already returned an error, and that error then passes
        // through unchanged.
        if (auto* key = std::get_if<ScriptCommand>(&parsed); key && !KnownKey(key->name)) {
            return Error(line, "unknown key '" + key->name + "' (keys are A-Z, 0-9, F1-F12, Escape, Space, Enter, Tab, Backspace, Up, Down, Left, Right, Shift, Ctrl, Alt, Delete)");
        }
        return parsed;
    }
    if (word == "pointer-up") return noArguments(Kind::PointerUp);
    if (word == "ad" || word == "autopilot") {
        const bool ad = word == "ad";
        const std::string_view choice = Word(rest);
        // A trailing word skips this block and ends in the shared error below, as does a choice
        // belonging to the other command, such as "ad on".
        if (rest.empty()) {
            if (ad && choice == "watch") return noArguments(Kind::AdWatch);
            if (ad && choice == "close") return noArguments(Kind::AdClose);
            if (!ad && choice == "on") return noArguments(Kind::AutopilotOn);
            if (!ad && choice == "off") return noArguments(Kind::AutopilotOff);
        }
        return Error(line, ad ? "ad needs 'watch' or 'close'" : "autopilot needs 'on' or 'off'");
    }
    if (word == "state") return noArguments(Kind::State);
    if (word == "quit") return noArguments(Kind::Quit);
    if (word == "expect") {
        const std::string_view path = Word(rest);
        const std::string_view opText = Word(rest);
        const auto op = ParseCompareOp(opText);
        // The path and operator must be separated by blanks, since "a==b" would be read as a path
        // alone. The value is all the remaining text, so it may contain spaces.
        if (path.empty() || !op || rest.empty()) {
            return Error(line, "expect needs PATH OP VALUE with OP one of == != < <= > >=");
        }
        command.kind = Kind::Expect;
        command.expectation = Expectation{std::string(path), *op, std::string(rest)};
        return command;
    }
    if (word == "screenshot") {
        // The file name is the whole remainder rather than one word, so it may contain spaces.
        if (rest.empty()) return Error(line, "screenshot needs a file name");
        command.kind = Kind::Screenshot;
        command.name = std::string(rest);
        return command;
    }
    if (word == "set-pref") {
        const std::string_view key = Word(rest);
        const auto value = WholeNumber<std::int32_t>(rest);
        if (key.empty() || !value) return Error(line, "set-pref needs KEY and a 32-bit integer VALUE");
        command.kind = Kind::SetPref;
        command.name = std::string(key);
        command.value = *value;
        return command;
    }
    if (word == "pref") return oneWord(Kind::Pref, "a key");
    if (word == "unlock") return oneWord(Kind::Unlock, "an ability title");
    return Error(line, "unknown command '" + what + "'");
}

}  // namespace

// A '#' starts a comment only as the first non-blank character; later in a line it belongs to the
// arguments. An "#args:" line is therefore skipped here and read by ScriptArgs instead.
ParsedLine ParseScriptLine(std::string_view text, int line) {
    std::string_view rest = Trim(text);
    if (rest.empty() || rest.front() == '#') return std::monostate{};
    ScriptCommand command;
    command.line = line;
    // The full text is copied before Word cuts the command name off `rest`.
    command.text = std::string(rest);
    const std::string_view word = Word(rest);
    return ParseCommand(word, rest, std::move(command));
}

// Rounds up to whole frames: 0.11 s is 6.6 frames and becomes 7. Zero or negative time gives 0.
std::int64_t FramesForSeconds(double seconds) {
    // 0.1 × 60 is 6.000000000000001 in binary; a hair of slack keeps that at 6 frames.
    const double frames = std::ceil(seconds * 60.0 - 1e-9);
    if (frames <= 0) return 0;
    // Converting a double beyond the int64 range is undefined, so large waits saturate. The limit
    // itself rounds to 2^63 as a double, which no longer fits, hence >= and not >.
    if (frames >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(frames);
}

// Options are split at blanks with no quoting, so "#args: a b" gives two entries. The prefix must
// match exactly; "# args:" yields none.
std::vector<std::string> ScriptArgs(std::string_view firstLine) {
    std::string_view rest = Trim(firstLine);
    constexpr std::string_view kPrefix = "#args:";
    if (rest.substr(0, kPrefix.size()) != kPrefix) return {};
    rest.remove_prefix(kPrefix.size());
    std::vector<std::string> args;
    for (std::string_view word = Word(rest); !word.empty(); word = Word(rest)) args.emplace_back(word);
    return args;
}

std::variant<std::unique_ptr<ScriptSource>, ScriptError> ScriptSource::FromFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) return ScriptError{0, "cannot read the script " + path};
    auto source = std::unique_ptr<ScriptSource>(new ScriptSource());
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        ParsedLine parsed = ParseScriptLine(text, line);
        if (auto* error = std::get_if<ScriptError>(&parsed)) return *error;
        if (auto* command = std::get_if<ScriptCommand>(&parsed)) source->_commands.push_back(std::move(*command));
    }
    return source;
}

// Only the stream's address is kept, so the stream must outlive the source.
std::unique_ptr<ScriptSource> ScriptSource::FromStream(std::istream& stream) {
    auto source = std::unique_ptr<ScriptSource>(new ScriptSource());
    source->_stream = &stream;
    return source;
}

std::optional<std::variant<ScriptCommand, ScriptError>> ScriptSource::Next() {
    if (!_stream) {
        if (_next >= _commands.size()) return std::nullopt;
        return _commands[_next++];
    }
    std::string text;
    while (std::getline(*_stream, text)) {
        // The counter advances for blank and comment lines too, so reported numbers match the
        // input.
        ParsedLine parsed = ParseScriptLine(text, ++_line);
        if (auto* error = std::get_if<ScriptError>(&parsed)) return *error;
        if (auto* command = std::get_if<ScriptCommand>(&parsed)) return std::move(*command);
    }
    return std::nullopt;
}

}  // namespace rw::app
