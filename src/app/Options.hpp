// Options: the command line of `runewake`, parsed and checked before anything is opened or
// written. A bad option never gets as far as the data dir.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rw::app {

enum class AdsMode { Instant, Delayed, Never };

struct Options {
    std::filesystem::path dataDir;
    std::optional<std::filesystem::path> assetsDir;  // data/ with sprites, sounds, locale, tuning
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::string lang = "en";
    bool langGiven = false;  // --lang was given: it wins over the language the menu remembered
    std::string scene = "Menu";
    std::optional<std::string> script;  // a path, or "-" for standard input
    bool autopilot = false;
    std::vector<std::pair<std::string, std::int32_t>> prefs;
    std::vector<std::string> unlock;  // ability titles, or the single word "all"
    std::optional<double> seconds;
    std::optional<double> progressEvery;  // game seconds between progress lines
    AdsMode ads = AdsMode::Delayed;
    bool fullscreen = false;
    int windowWidth = 540;
    int windowHeight = 960;
    bool verbose = false;
};

/// What the command line asked for: options to run with, or an exit status right away
/// (0 after --help or --version, 2 after a bad option, whose line is already printed).
using ParsedOptions = std::variant<Options, int>;

/// `environment` reads a variable (LANG, XDG_DATA_HOME, HOME); tests pass their own.
ParsedOptions ParseOptions(int argc, const char* const* argv,
                           std::optional<std::string> (*environment)(const char*) = nullptr);

/// `de_DE.UTF-8` → `de`; anything not translated → `en`.
std::string LanguageFromLocale(const std::string& locale);

}  // namespace rw::app
