// Runs the real `runewake` binary headless, as players' tools and the scenario tests do.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/services/DataDirLock.hpp"

#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
        dir = fs::path(testing::TempDir()) / (std::string("runewake_") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Runs the binary with `args` (shell words) and `script` on standard input.
    Outcome Run(const std::string& args, const std::string& script = "") const {
        const fs::path in = dir / "stdin.txt", out = dir / "stdout.txt", err = dir / "stderr.txt";
        std::ofstream(in) << script;
        const std::string command = "cd '" + dir.string() + "' && '" + RUNEWAKE_BINARY + "' " + args + " <'" +
                                    in.string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
    }

    std::string Data() const { return "--data-dir '" + (dir / "data").string() + "'"; }
    std::string Headless(const std::string& more = "") const { return "--headless " + Data() + " " + more; }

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
    EXPECT_EQ(run.out,
              "{\"scene\":\"Test\",\"frame\":2,\"timeScale\":1,\"audio\":{\"vfx\":0,\"music\":0},"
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
    const Outcome run =
        Run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none true; SDL_VIDEODRIVER=none '" +
            std::string(RUNEWAKE_BINARY) + "' " + Data() + " --scene Test");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// The test scene, headless: what the screenshot shows at known pixels.
TEST_F(Runewake, ScreenshotShowsSpriteSilhouetteTextAndVignette) {
    const Outcome run = Run(Headless("--scene Test --script -"), "frames 2\nscreenshot shot.png\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(
        IMG_Load((dir / "shot.png").string().c_str()), &SDL_FreeSurface);
    ASSERT_TRUE(loaded) << IMG_GetError();
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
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
        EXPECT_LT(pixel(x, y).g, middle.g / 4) << x << "," << y;  // the vignette darkens the corners
    }
    // The title text: bright glyph pixels in its box near the top, on a dark-ish background.
    int bright = 0;
    for (int y = 100; y < 190; ++y) {
        for (int x = 100; x < 440; ++x) bright += pixel(x, y).r > 220 && pixel(x, y).b > 200;
    }
    EXPECT_GT(bright, 200);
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
