#include "app/Options.hpp"

#include "app/TextNumbers.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace rw::app {
namespace {

std::optional<std::string> RealEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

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

std::optional<std::pair<std::string, std::int32_t>> ParsePref(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return std::nullopt;
    const auto value = WholeNumber<std::int32_t>(std::string_view(text).substr(equals + 1));
    if (!value) return std::nullopt;
    return std::pair{text.substr(0, equals), *value};
}

std::vector<std::string> SplitTitles(const std::string& text) {
    std::vector<std::string> titles;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const std::string title = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!title.empty()) titles.push_back(title);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return titles;
}

int Refuse(const std::string& line) {
    std::cerr << "runewake: " << line << '\n';
    return 2;
}

}  // namespace

std::string LanguageFromLocale(const std::string& locale) {
    return locale.rfind("de", 0) == 0 ? "de" : "en";
}

ParsedOptions ParseOptions(int argc, const char* const* argv,
                           std::optional<std::string> (*environment)(const char*)) {
    if (!environment) environment = &RealEnvironment;
    Options options;
    CLI::App cli{"Runewake: steer a mage through endless waves, level up, and evolve your spells."};
    cli.name("runewake");
    cli.set_version_flag("--version", std::string("runewake ") + RUNEWAKE_VERSION);

    std::string dataDir, assetsDir, lang, script, ads, window, unlock;
    std::vector<std::string> prefs;
    std::uint64_t seed = 0;
    double seconds = 0, progress = 0;

    cli.add_option("--data-dir", dataDir, "Where progress and the analytics outbox live (created if missing)");
    cli.add_option("--assets", assetsDir, "The game's data folder (sprites, sounds, texts); default: found beside the program")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--headless", options.headless, "No window, no sound; fixed 1/60 s frames as fast as possible");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the game's random source");
    auto* langOption = cli.add_option("--lang", lang, "Language of the texts")->check(CLI::IsMember({"en", "de"}));
    cli.add_option("--scene", options.scene, "Scene to start in")->capture_default_str();
    auto* scriptOption = cli.add_option("--script", script, "Run the commands in FILE (- reads standard input)")
        ->check([](const std::string& path) {
            return path == "-" || std::filesystem::is_regular_file(path) ? std::string() : "cannot read the file " + path;
        });
    cli.add_flag("--autopilot", options.autopilot, "The built-in player plays");
    cli.add_option("--pref", prefs, "KEY=VALUE written into the progress store before the first scene")
        ->check([](const std::string& text) {
            return ParsePref(text) ? std::string() : "'" + text + "' is not KEY=VALUE with a 32-bit integer VALUE";
        });
    auto* unlockOption = cli.add_option("--unlock", unlock, "Comma-separated ability titles, or all");
    auto* secondsOption = cli.add_option("--seconds", seconds, "Exit 0 after S seconds of frames")
        ->check(CLI::NonNegativeNumber);
    auto* progressOption = cli.add_option("--progress", progress, "Print a progress line every N game seconds and a summary at the end")
        ->check(CLI::PositiveNumber);
    cli.add_option("--ads", ads, "instant, delayed or never")
        ->check(CLI::IsMember({"instant", "delayed", "never"}));
    cli.add_flag("--fullscreen", options.fullscreen, "Full-screen window");
    cli.add_option("--window", window, "Window size WxH (default 540x960)")
        ->check([](const std::string& text) {
            return ParseWindowSize(text) ? std::string() : "'" + text + "' is not a size WxH from 90x160 up";
        });
    cli.add_flag("--verbose", options.verbose, "Log scene loads, the seed and file paths to standard error");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return cli.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return cli.exit(version);
    } catch (const CLI::ParseError& error) {
        return Refuse(error.what());
    }

    if (*seedOption) options.seed = seed;
    if (*langOption) {
        options.lang = lang;
        options.langGiven = true;
    } else {
        options.lang = LanguageFromLocale(environment("LANG").value_or("en"));
    }
    if (*scriptOption) options.script = script;
    if (*secondsOption) options.seconds = seconds;
    if (*progressOption) options.progressEvery = progress;
    if (!assetsDir.empty()) options.assetsDir = assetsDir;
    for (const std::string& text : prefs) options.prefs.push_back(*ParsePref(text));
    if (*unlockOption) {
        options.unlock = SplitTitles(unlock);
        if (options.unlock.empty()) return Refuse("--unlock: needs ability titles or all");
    }
    if (!window.empty()) std::tie(options.windowWidth, options.windowHeight) = *ParseWindowSize(window);
    if (ads.empty()) {
        options.ads = options.headless ? AdsMode::Instant : AdsMode::Delayed;
    } else {
        options.ads = ads == "instant" ? AdsMode::Instant : ads == "never" ? AdsMode::Never : AdsMode::Delayed;
    }

    if (!dataDir.empty()) {
        options.dataDir = dataDir;
    } else if (const auto xdg = environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        options.dataDir = std::filesystem::path(*xdg) / "runewake";
    } else if (const auto home = environment("HOME")) {
        options.dataDir = std::filesystem::path(*home) / ".local" / "share" / "runewake";
    } else {
        return Refuse("--data-dir: neither XDG_DATA_HOME nor HOME is set; name a data dir");
    }
    return options;
}

}  // namespace rw::app
