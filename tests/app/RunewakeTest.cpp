// Runs the real `runewake` binary headless, as players' tools and the scenario tests do.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/services/DataDirLock.hpp"

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class Runewake : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(testing::TempDir()) /
              (std::string("runewake_") + info->name() + "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Runs the binary with `args` (shell words) and `script` on standard input.
    Outcome Run(const std::string& args, const std::string& script = "") const {
        return RunIn("", args, script);
    }

    // As Run, with the environment changed first (`env` words such as "env -u DISPLAY").
    Outcome RunIn(const std::string& environment, const std::string& args,
                  const std::string& script = "") const {
        const fs::path in = dir / "stdin.txt", out = dir / "stdout.txt", err = dir / "stderr.txt";
        std::ofstream(in) << script;
        const std::string command = "cd '" + dir.string() + "' && " + environment + " '" + RUNEWAKE_BINARY +
                                    "' " + args + " <'" + in.string() + "' >'" + out.string() + "' 2>'" +
                                    err.string() + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
    }

    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    /// The picture `name` in the test's folder as RGBA32 pixels; empty when it cannot be read.
    Surface Picture(const char* name) const {
        const Surface loaded(IMG_Load((dir / name).string().c_str()), &SDL_FreeSurface);
        return Surface(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
                       &SDL_FreeSurface);
    }

    std::string Data() const { return "--data-dir '" + (dir / "data").string() + "'"; }
    std::string Headless(const std::string& more = "") const { return "--headless " + Data() + " " + more; }

    /// A copy of the binary started directly (a shell would make a background job ignore
    /// SIGINT) with `args`, writing to `out` and `err`, reading standard input from a pipe.
    struct Started {
        pid_t pid;
        int input;  // the pipe's writing end
    };
    static Started Start(const fs::path& out, const fs::path& err, const std::vector<std::string>& args) {
        // Made before the fork: the child only redirects and runs the binary.
        std::vector<char*> argv{const_cast<char*>(RUNEWAKE_BINARY)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        int input[2];
        if (pipe(input) != 0) return {-1, -1};
        const pid_t child = fork();
        if (child == 0) {
            dup2(input[0], STDIN_FILENO);
            close(input[1]);
            freopen(out.c_str(), "w", stdout);
            freopen(err.c_str(), "w", stderr);
            execv(RUNEWAKE_BINARY, argv.data());
            _exit(127);
        }
        close(input[0]);
        return {child, input[1]};
    }

    fs::path dir;
};

TEST_F(Runewake, UnknownOptionExitsTwoNamingItAndWritesNothing) {
    const Outcome run = Run(Data() + " --frobnicate");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--frobnicate"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(Runewake, UnknownSceneExitsTwoNamingIt) {
    const Outcome run = Run(Headless("--scene Atlantis"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Atlantis"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(Runewake, BadScriptLineExitsOneWithItsNumber) {
    std::ofstream(dir / "bad.script") << "#args: --scene Test\nframes 2\n\nstate\nteleport 3 4\n";
    const Outcome run = Run(Headless("--scene Test --script bad.script"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 5"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("teleport"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");  // checked before the first frame: nothing ran
}

TEST_F(Runewake, FailingExpectPrintsLineExpectationAndActualValue) {
    const Outcome run =
        Run(Headless("--scene Test --script -"), "frames 4\nexpect frame == 4\nexpect frame > 9\nquit\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("frame > 9"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("actual 4"), std::string::npos) << run.err;
}

TEST_F(Runewake, TapOnCoveredButtonFails) {
    const Outcome ok = Run(Headless("--scene Test --script -"), "tap TestButton\nexpect test.taps == 1\n");
    EXPECT_EQ(ok.status, 0) << ok.err;
    const Outcome covered = Run(Headless("--scene Test --script -"), "frames 1\ntap CoveredButton\n");
    EXPECT_EQ(covered.status, 1);
    EXPECT_NE(covered.err.find("line 2"), std::string::npos) << covered.err;
    EXPECT_NE(covered.err.find("CoveredButton"), std::string::npos) << covered.err;
    const Outcome missing = Run(Headless("--scene Test --script -"), "tap NoSuchButton\n");
    EXPECT_EQ(missing.status, 1);
}

TEST_F(Runewake, StateAndPrefsAnswerOnStandardOutput) {
    const Outcome run = Run(Headless("--scene Test --pref Coins=120 --script -"),
                            "frames 2\nstate\npref Coins\npref Nothing\nset-pref Gold -4\npref Gold\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        run.out,
        "{\"scene\":\"Test\",\"frame\":2,\"timeScale\":1,\"audio\":{\"vfx\":0,\"music\":0,\"playing\":[]},"
        "\"panels\":{\"ad\":false},\"test\":{\"taps\":0}}\n"
        "Coins=120\nNothing absent\nGold=-4\n");
    EXPECT_TRUE(fs::exists(dir / "data" / "progress.db"));
}

TEST_F(Runewake, SecondsEndTheRunAndProgressReports) {
    const Outcome run = Run(Headless("--scene Test --seconds 2 --progress 1"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("progress 1 s: {\"scene\":\"Test\",\"frame\":60"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("progress 2 s:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("summary: 120 frames"), std::string::npos) << run.out;
}

TEST_F(Runewake, ProgressEndsWithALineForPeopleNamingTheMap) {
    const Outcome run =
        Run(Headless("--scene Map_1 --autopilot --seed 4 --seconds 12 --progress 6 --lang de"));
    ASSERT_EQ(run.status, 0) << run.err;
    // Progress lines keep to the run's groups; the whole state stays in the summary line.
    const std::size_t progress = run.out.find("progress 6 s: {\"scene\":\"Map_1\",\"frame\":360,\"run\":");
    ASSERT_NE(progress, std::string::npos) << run.out;
    const std::string firstLine = run.out.substr(progress, run.out.find('\n', progress) - progress);
    EXPECT_EQ(firstLine.find("\"abilities\""), std::string::npos) << firstLine;
    EXPECT_NE(run.out.find("summary: 720 frames"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n0:12 auf Flüsterwiese überlebt, und noch dabei — Stufe "), std::string::npos)
        << run.out;
}

TEST_F(Runewake, NoAdvertisementMeansAdCommandsFail) {
    const Outcome run = Run(Headless("--scene Test --script -"), "expect panels.ad == false\nad watch\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no advertisement"), std::string::npos) << run.err;
}

TEST_F(Runewake, MalformedSoundFileStopsTheStartNamingFileAndLine) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "sounds");
    std::ofstream(assets / "sounds" / "Broken.sound") << "wave sine\n\nvolume loud\n";
    const Outcome run = Run(Headless("--scene Test --assets '" + assets.string() + "' --seconds 1"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Broken.sound:3"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(Runewake, NoDisplayWithoutHeadlessIsOneLineAndStatusTwo) {
    // A driver chosen that cannot work, and none chosen: SDL must not fall back to drawing
    // off-screen where nobody sees it.
    for (const char* environment : {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none",
                                    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"}) {
        const Outcome run = RunIn(environment, Data() + " --scene Test --seconds 1");
        EXPECT_EQ(run.status, 2) << environment << "\n" << run.err;
        EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// The test scene, headless: what the screenshot shows at known pixels.
TEST_F(Runewake, ScreenshotShowsSpriteSilhouetteTextAndVignette) {
    const Outcome run = Run(Headless("--scene Test --script -"), "frames 2\nscreenshot shot.png\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Surface shot = Picture("shot.png");
    ASSERT_TRUE(shot) << IMG_GetError();
    ASSERT_EQ(shot->w, 540);
    ASSERT_EQ(shot->h, 960);
    auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    // The camera sees 10 world units of height: 96 pixels per unit, origin at (270, 480).
    const SDL_Color block = pixel(126, 384);  // the red block at (-1.5, 1)
    EXPECT_GT(block.r, 150);
    EXPECT_LT(block.g, 80);
    // The same sprite in "White" at (1.5, 1): grey-white (the vignette dims it a little), not red.
    const SDL_Color silhouette = pixel(414, 384);
    EXPECT_GT(silhouette.g, 170);
    EXPECT_EQ(silhouette.r, silhouette.g);
    EXPECT_EQ(silhouette.g, silhouette.b);
    const SDL_Color middle = pixel(270, 560);  // the background, untouched by the vignette
    EXPECT_NEAR(middle.g, 102, 6);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{539, 0}, std::pair{0, 959}, std::pair{539, 959}}) {
        EXPECT_LT(pixel(x, y).g, middle.g * 0.6f) << x << "," << y;  // the vignette darkens the border
    }
    // ... in a band: a little further in, the view is as clear as in the middle.
    EXPECT_NEAR(pixel(80, 560).g, middle.g, 3);
    // The title text: bright glyph pixels in its box near the top, on a dark-ish background.
    int bright = 0;
    for (int y = 100; y < 190; ++y) {
        for (int x = 100; x < 440; ++x) bright += pixel(x, y).r > 220 && pixel(x, y).b > 200;
    }
    EXPECT_GT(bright, 200);
}

// A real window (a virtual X display): opening it is not the player leaving, so a map started
// straight away is running, not paused, when its first frames have passed.
TEST_F(Runewake, AWindowStartedStraightIntoAMapIsNotPausedByItsOwnOpening) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    // The system's graphics libraries keep a little memory to the end, which is theirs.
    const Outcome run = RunIn("xvfb-run -a env ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy",
                              Data() + " --scene Map_1 --window 540x960 --script -",
                              "frames 5\nexpect panels.pause == false\nexpect timeScale == 1\n");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

// A window wider than 9:16 letterboxes the picture: what lies in the world beyond the view
// (pick-ups, enemies, the conveyors' arrows) stays out of the black bars beside it.
TEST_F(Runewake, TheLetterboxBarsOfAWideWindowStayBlack) {
    const Outcome run = Run(Headless("--scene Map_1 --seed 7 --window 800x600 --script -"),
                            "autopilot on\nwait 15\nscreenshot shot.png\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Surface shot = Picture("shot.png");
    ASSERT_TRUE(shot) << IMG_GetError();
    ASSERT_EQ(shot->w, 800);
    ASSERT_EQ(shot->h, 600);
    // The view: 600 pixels high, 337.5 wide, centred (x 231.25 to 568.75).
    int lit = 0, litInside = 0;
    for (int y = 0; y < shot->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch;
        for (int x = 0; x < shot->w; ++x) {
            const bool any = row[x * 4] || row[x * 4 + 1] || row[x * 4 + 2];
            if (x < 231 || x >= 569)
                lit += any;
            else
                litInside += any;
        }
    }
    EXPECT_EQ(lit, 0) << "pixels drawn in the bars";
    EXPECT_GT(litInside, 100000);  // the view itself is drawn
}

}  // namespace

TEST_F(Runewake, ASecondCopyOnTheSameDataDirReadsTheProgressAndWritesNothing) {
    ASSERT_EQ(Run(Headless("--scene Test --pref Coins=1301 --seconds 0")).status, 0);
    {
        // What the first copy holds while it runs.
        rw::DataDirLock first(dir / "data");
        ASSERT_TRUE(first.Held());
        const Outcome second =
            Run(Headless("--scene Test --script -"), "pref Coins\nset-pref Coins 837\npref Coins\n");
        EXPECT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(second.out, "Coins=1301\nCoins=837\n");
        EXPECT_NE(second.err.find("in use by another copy"), std::string::npos) << second.err;
        EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    }
    const Outcome later = Run(Headless("--scene Test --script -"), "pref Coins\n");
    EXPECT_EQ(later.out, "Coins=1301\n") << later.err;
}

// A start writes the command line's values and the menu's seeding together, in one write, yet
// before the first frame: a copy killed right after it has lost none of them.
TEST_F(Runewake, TheStartsWritesAreOnDiskByItsFirstFrame) {
    const fs::path out = dir / "stdout.txt";
    const Started child = Start(out, "/dev/null", {"--headless", "--data-dir", (dir / "data").string(), "--pref",
                                                   "Coins=9", "--script", "-"});
    ASSERT_GT(child.pid, 0);
    const std::string lines = "frames 1\npref Coins\n";
    ASSERT_EQ(write(child.input, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    for (int i = 0; i < 600 && Slurp(out).find('\n') == std::string::npos; ++i) usleep(50 * 1000);
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.input);
    ASSERT_EQ(Slurp(out), "Coins=9\n");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The Test scene seeds nothing, so what it reads is what the killed copy left on disk.
    const Outcome later = Run(Headless("--scene Test --script -"), "pref Coins\npref Map_1\npref Mage_0\n");
    EXPECT_EQ(later.out, "Coins=9\nMap_1=1\nMage_0=1\n") << later.err;
}

struct StopSignal {
    const char* name;
    int signal;
    bool scriptOnInput;  // waiting for a line of standard input when the signal comes
};
void PrintTo(const StopSignal& c, std::ostream* out) {
    *out << c.name;
}

class StopSignals : public Runewake, public testing::WithParamInterface<StopSignal> {};

// Waits for the binary's first line, signals it and reads its exit status.
TEST_P(StopSignals, EndTheRunBetweenFramesWithTheStoreClosedAndStatus128PlusTheSignal) {
    const StopSignal stop = GetParam();
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt", data = dir / "data";
    std::vector<std::string> args{"--headless", "--scene", "Test", "--data-dir", data.string(), "--pref", "Coins=9"};
    if (stop.scriptOnInput) {
        args.insert(args.end(), {"--script", "-"});
    } else {
        args.insert(args.end(), {"--progress", "1"});
    }
    const Started child = Start(out, err, args);
    ASSERT_GT(child.pid, 0);
    if (stop.scriptOnInput) {
        const std::string lines = "frames 3\nstate\n";
        ASSERT_EQ(write(child.input, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    for (int i = 0; i < 600 && Slurp(out).empty(); ++i) usleep(50 * 1000);
    ASSERT_FALSE(Slurp(out).empty()) << Slurp(err);
    kill(child.pid, stop.signal);
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.input);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the game";
    EXPECT_EQ(WEXITSTATUS(status), 128 + stop.signal) << Slurp(err);
    // A clean close takes SQLite's log away; a killed process leaves it behind.
    EXPECT_TRUE(fs::exists(data / "progress.db"));
    EXPECT_FALSE(fs::exists(data / "progress.db-wal"));
    const Outcome later = Run(Headless("--scene Test --script -"), "pref Coins\n");
    EXPECT_EQ(later.out, "Coins=9\n") << later.err;
}

INSTANTIATE_TEST_SUITE_P(Kinds, StopSignals,
                         testing::Values(StopSignal{"TermWhileRunning", SIGTERM, false},
                                         StopSignal{"InterruptWhileRunning", SIGINT, false},
                                         StopSignal{"TermWhileWaitingForAScriptLine", SIGTERM, true},
                                         StopSignal{"InterruptWhileWaitingForAScriptLine", SIGINT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Runewake, AScreenshotThatCannotBeWrittenIsAFailedCommandNamingItsLine) {
    for (const std::string target : {"/dev/full", "no/such/folder/shot.png"}) {
        const Outcome run =
            Run(Headless("--scene Test --script -"), "frames 1\nscreenshot " + target + "\nstate\n");
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(target), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "nothing after the failed line runs";
    }
    const Outcome fine = Run(Headless("--scene Test --script -"), "frames 1\nscreenshot shot.png\n");
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_GT(fs::file_size(dir / "shot.png"), 100u);
}

struct BrokenData {
    const char* name;
    std::function<void(const fs::path& assets)> breakIt;
    std::vector<std::string> message;  // parts of the one line, the file first
};
void PrintTo(const BrokenData& c, std::ostream* out) {
    *out << c.name;
}

// `text` with its first `from` replaced by `to`.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = Slurp(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
}

class BrokenDataFolder : public Runewake, public testing::WithParamInterface<BrokenData> {};

// Every file the start reads goes through one error path: one line that names the file as it
// lies in the data folder (and the field or line), exit 2, and the data dir left unmade.
TEST_P(BrokenDataFolder, StopsTheStartWithOneLineNamingFileAndFieldAndWritesNothing) {
    const fs::path assets = dir / "assets";
    fs::copy(fs::path(RUNEWAKE_SOURCE_DIR) / "data", assets, fs::copy_options::recursive);
    GetParam().breakIt(assets);
    const Outcome run = Run(Headless("--scene Test --seconds 0 --assets '" + assets.string() + "'"));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.find(assets.string()), std::string::npos) << "relative to the data folder: " << run.err;
    for (const std::string& part : GetParam().message)
        EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
    EXPECT_FALSE(fs::exists(dir / "data"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDataFolder,
    testing::Values(
        BrokenData{"AdsConfigIsAFolder",
                   [](const fs::path& a) {
                       fs::remove(a / "config" / "ads.json");
                       fs::create_directory(a / "config" / "ads.json");
                   },
                   {"config/ads.json: is a folder"}},
        BrokenData{"LocaleIsAFolder",
                   [](const fs::path& a) {
                       fs::remove(a / "locale" / "de.json");
                       fs::create_directory(a / "locale" / "de.json");
                   },
                   {"locale/de.json: is a folder"}},
        BrokenData{"LocaleNumberBeyondADouble",
                   [](const fs::path& a) { Replace(a / "locale" / "en.json", "{", "{\"x\": 1e400,"); },
                   {"locale/en.json:1:", "number overflow", "1e400"}},
        BrokenData{"HugeTranslation",
                   [](const fs::path& a) {
                       Replace(a / "locale" / "de.json", "{",
                               "{\"Huge\": \"" + std::string(5000, 'x') + "\",");
                   },
                   {"locale/de.json:", "Huge", "at most 4096"}},
        BrokenData{"TuningNumberBeyondADouble",
                   [](const fs::path& a) {
                       Replace(a / "tuning" / "map_1.json", "\"_extraLives\": 1", "\"_extraLives\": 1e400");
                   },
                   {"tuning/map_1.json:", "number overflow", "1e400"}},
        BrokenData{"FlameLifetimeOfThirtyYears",
                   [](const fs::path& a) {
                       Replace(a / "tuning" / "beam_zone.json", "\"lifetime\": 0.45", "\"lifetime\": 1e9");
                   },
                   {"tuning/beam_zone.json:", "lifetime: 1000000000.0 is outside 0 to 600"}},
        BrokenData{"CoinFlightOfThirtyYears",
                   [](const fs::path& a) {
                       Replace(a / "tuning" / "menu.json", "\"flight\": 1.1", "\"flight\": 1e9");
                   },
                   {"tuning/menu.json:", "flight: 1000000000.0 is outside 0 to 600"}},
        BrokenData{"ExtraLivesBeyond32Bits",
                   [](const fs::path& a) {
                       Replace(a / "tuning" / "map_1.json", "\"_extraLives\": 1",
                               "\"_extraLives\": 99999999999");
                   },
                   {"tuning/map_1.json: _extraLives: 99999999999 is outside"}},
        BrokenData{"UnknownSpriteInTuning",
                   [](const fs::path& a) {
                       Replace(a / "tuning" / "mages.json", "\"sprite\": \"mage_1\"", "\"sprite\": \"\"");
                   },
                   {"tuning/mages.json: ", "sprite: no sprite named ''"}},
        BrokenData{"MissingSound",
                   [](const fs::path& a) { fs::remove(a / "sounds" / "Hit.sound"); },
                   {"sounds/Hit.sound: missing"}},
        BrokenData{"MissingMiddleMap",
                   [](const fs::path& a) { fs::remove(a / "tuning" / "map_2.json"); },
                   {"tuning/map_2.json: missing"}},
        BrokenData{"MissingEnemies",
                   [](const fs::path& a) { fs::remove(a / "tuning" / "map_1_enemies.json"); },
                   {"tuning/map_1_enemies.json: missing"}},
        BrokenData{"SpriteWiderThanAPage",
                   [](const fs::path& a) {
                       std::ofstream(a / "sprites" / "wide.sprite") << "palette\nw ffffff\nframe\n"
                                                                    << std::string(1100, 'w') << "\n";
                   },
                   {"sprites/wide.sprite:4:", "at most 1000"}},
        BrokenData{"SongOfAnHour",
                   [](const fs::path& a) {
                       std::ofstream song(a / "sounds" / "Long.sound");
                       song << "tempo 10\nsustain 30\nnotes";
                       for (int i = 0; i < 1000; ++i) song << " A4";
                       song << "\n";
                   },
                   {"sounds/Long.sound:", "at most 600 s"}}),
    [](const auto& info) { return std::string(info.param.name); });
