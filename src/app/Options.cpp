/*
 * Turns the command line and a few environment variables into an Options value or an exit status.
 * Most values are first held as text, judged by a check during the parse, and converted afterwards
 * by the same readers the checks used. Defaults that depend on other options or on the
 * environment, such as the language, the ads mode and the data folder, are settled last. Nothing
 * is created or written on disk here.
 */
#include "app/Options.hpp"

#include "app/TextNumbers.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace rw::app {
namespace {

// An empty variable counts as unset, so an empty XDG_DATA_HOME lets HOME decide.
std::optional<std::string> RealEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// Splits at the first x, so 540x960 gives 540 and 960. The limits are inclusive: 90x160 is the
// smallest size and 16384 the longest side.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const std::string_view whole(text);
    const auto w = WholeNumber<int>(whole.substr(0, x));
    const auto h = WholeNumber<int>(whole.substr(x + 1));
    if (!w || !h) return std::nullopt;
    const int width = *w, height = *h;
    if (width < 90 || height < 160 || width > 16384 || height > 16384) return std::nullopt;
    return std::pair{width, height};
}

// Splits at the first equals sign, so a key cannot contain one; an empty key is refused.
std::optional<std::pair<std::string, std::int32_t>> ParsePref(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return std::nullopt;
    const auto value = WholeNumber<std::int32_t>(std::string_view(text).substr(equals + 1));
    if (!value) return std::nullopt;
    return std::pair{text.substr(0, equals), *value};
}

// Empty pieces are dropped, but spaces are kept: "A,,B," gives A and B. After a trailing comma
// start equals the text's size, which substr still accepts, and the empty last piece ends the
// loop. A text of commas alone gives an empty list.
std::vector<std::string> SplitTitles(const std::string& text) {
    std::vector<std::string> titles;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const std::string title =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!title.empty()) titles.push_back(title);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return titles;
}

// Long enough for a week of frames, short enough that frame counts stay exact.
constexpr int kMaxSeconds = 10'000'000;
constexpr double kMinProgress = 0.01;

// A value as it goes into a message: bounded, so a pasted megabyte stays one readable line.
std::string Shown(const std::string& text) {
    constexpr std::size_t kMost = 80;
    return text.size() <= kMost
               ? text
               : text.substr(0, kMost) + "... (" + std::to_string(text.size()) + " characters)";
}

// The 2 becomes the status alternative of ParsedOptions when ParseOptions returns it.
int Refuse(const std::string& line) {
    std::cerr << "runewake: " << line << '\n';
    return 2;
}

}  // namespace

// Searching backwards from position 0 tests only the beginning of the text, so "de" and
// "de_DE.UTF-8" both match while "en_de" does not.
std::string LanguageFromLocale(const std::string& locale) {
    return locale.rfind("de", 0) == 0 ? "de" : "en";
}

// The steps depend on their order: options are declared with their checks, the parse runs them,
// and only then are the texts converted. A new option needs its check to accept exactly what its
// conversion can read.
ParsedOptions ParseOptions(int argc, const char* const* argv,
                           std::optional<std::string> (*environment)(const char*)) {
    // Replaces a null reader here, so the calls below need no test of their own.
    if (!environment) environment = &RealEnvironment;
    Options options;
    CLI::App cli{"Runewake: steer a mage through endless waves, level up, and evolve your spells."};
    cli.name("runewake");
    cli.set_version_flag("--version", std::string("runewake ") + RUNEWAKE_VERSION);

    // The options are bound to these variables by reference, so they must stay alive until the
    // parse is done.
    std::string dataDir, assetsDir, lang, script, ads, window, unlock, seed, seconds, progress;
    std::vector<std::string> prefs;

    // The option pointer is kept where the code must later ask whether the option was given. A
    // check returns an empty text to accept a value and a message to refuse it.
    auto* dataDirOption =
        cli.add_option("--data-dir", dataDir,
                       "Where progress and the analytics outbox live (created if missing)")
            ->check([](const std::string& text) {
                return text.empty() ? std::string("needs a folder, not an empty text") : std::string();
            });
    cli.add_option("--assets", assetsDir,
                   "The game's data folder (sprites, sounds, texts); default: found beside the program")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--headless", options.headless,
                 "No window, no sound; fixed 1/60 s frames as fast as possible");
    auto* seedOption =
        cli.add_option("--seed", seed, "Seed of the game's random source")
            ->check([](const std::string& text) {
                return WholeNumber<std::uint64_t>(text)
                           ? std::string()
                           : "'" + Shown(text) + "' is not a whole number from 0 to 18446744073709551615";
            });
    auto* langOption =
        cli.add_option("--lang", lang, "Language of the texts")->check(CLI::IsMember({"en", "de"}));
    cli.add_option("--scene", options.scene, "Scene to start in")->capture_default_str();
    auto* scriptOption =
        cli.add_option("--script", script, "Run the commands in FILE (- reads standard input)")
            ->check([](const std::string& path) {
                // The dash means standard input, so it must skip the file test.
                if (path == "-") return std::string();
                // The error_code form: a name too long for the system or a loop of links is a bad
                // value like any other, not an exception.
                std::error_code error;
                const bool file = std::filesystem::is_regular_file(path, error);
                if (error) return "cannot read the file " + Shown(path) + ": " + error.message();
                return file ? std::string() : "cannot read the file " + Shown(path) + ": not a file";
            });
    cli.add_flag("--autopilot", options.autopilot, "The built-in player plays");
    cli.add_option("--pref", prefs, "KEY=VALUE written into the progress store before the first scene")
        ->check([](const std::string& text) {
            return ParsePref(text) ? std::string()
                                   : "'" + text + "' is not KEY=VALUE with a 32-bit integer VALUE";
        });
    auto* unlockOption = cli.add_option("--unlock", unlock, "Comma-separated ability titles, or all");
    auto* secondsOption = cli.add_option("--seconds", seconds, "Exit 0 after S seconds of frames")
                              ->check([](const std::string& text) {
                                  const auto value = FiniteNumber(text);
                                  return value && *value >= 0 && *value <= kMaxSeconds
                                             ? std::string()
                                             : "'" + Shown(text) + "' is not a number of seconds from 0 to " +
                                                   std::to_string(kMaxSeconds);
                              });
    auto* progressOption =
        cli.add_option("--progress", progress,
                       "Print a progress line every N game seconds and a summary at the end")
            ->check([](const std::string& text) {
                const auto value = FiniteNumber(text);
                return value && *value >= kMinProgress && *value <= kMaxSeconds
                           ? std::string()
                           : "'" + Shown(text) + "' is not a number of seconds from 0.01 to " +
                                 std::to_string(kMaxSeconds);
            });
    cli.add_option("--ads", ads, "instant, delayed or never")
        ->check(CLI::IsMember({"instant", "delayed", "never"}));
    cli.add_flag("--fullscreen", options.fullscreen, "Full-screen window");
    cli.add_option("--window", window, "Window size WxH (default 540x960)")
        ->check([](const std::string& text) {
            return ParseWindowSize(text) ? std::string() : "'" + text + "' is not a size WxH from 90x160 up";
        });
    cli.add_flag("--verbose", options.verbose, "Log scene loads, the seed and file paths to standard error");

    try {
        // Help and version requests arrive as exceptions that also derive from ParseError. Their
        // handlers must stay ahead of the general one, or --help would be refused with status 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return cli.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return cli.exit(version);
    } catch (const CLI::ParseError& error) {
        return Refuse(error.what());
    }

    // The optional holds a value here because the option's check has already read the same text
    // successfully. The seconds, progress, pref and window conversions below rely on the same
    // rule.
    if (*seedOption) options.seed = *WholeNumber<std::uint64_t>(seed);
    if (*langOption) {
        options.lang = lang;
        options.langGiven = true;
    } else {
        // Leaves langGiven false, so a language taken from the environment can be told from one
        // asked for.
        options.lang = LanguageFromLocale(environment("LANG").value_or("en"));
    }
    if (*scriptOption) options.script = script;
    if (*secondsOption) options.seconds = *FiniteNumber(seconds);
    if (*progressOption) options.progressEvery = *FiniteNumber(progress);
    if (!assetsDir.empty()) options.assetsDir = assetsDir;
    for (const std::string& text : prefs) options.prefs.push_back(*ParsePref(text));
    // This option has no check of its own: a value of only commas passes the parse and is refused
    // here.
    if (*unlockOption) {
        options.unlock = SplitTitles(unlock);
        if (options.unlock.empty()) return Refuse("--unlock: needs ability titles or all");
    }
    // Without --window the default size in Options stays.
    if (!window.empty()) std::tie(options.windowWidth, options.windowHeight) = *ParseWindowSize(window);
    // The default depends on --headless, so it can be chosen only after the parse.
    if (ads.empty()) {
        options.ads = options.headless ? AdsMode::Instant : AdsMode::Delayed;
    } else {
        // Only "delayed" reaches the last branch, since the membership check lets just three words
        // through.
        options.ads = ads == "instant" ? AdsMode::Instant
                      : ads == "never" ? AdsMode::Never
                                       : AdsMode::Delayed;
    }

    // The first match wins: --data-dir, then an absolute XDG_DATA_HOME, then HOME. A relative
    // XDG_DATA_HOME is passed over. With HOME at /home/me the result is
    // /home/me/.local/share/runewake.
    if (*dataDirOption) {
        options.dataDir = dataDir;
    } else if (const auto xdg = environment("XDG_DATA_HOME");
               xdg && std::filesystem::path(*xdg).is_absolute()) {
        options.dataDir = std::filesystem::path(*xdg) / "runewake";
    } else if (const auto home = environment("HOME")) {
        options.dataDir = std::filesystem::path(*home) / ".local" / "share" / "runewake";
    } else {
        return Refuse("--data-dir: neither XDG_DATA_HOME nor HOME is set; name a data dir");
    }
    return options;
}

}  // namespace rw::app
