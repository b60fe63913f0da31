// Fuzzing every loader of the start's files with seeded mutations of the real data files: a
// loader may refuse a file only with its own error (a message naming the file), never with
// another exception, a crash, undefined behaviour (the check build's sanitizers watch) or a
// runaway of memory or time. Each target runs a fixed number of mutations from a fixed seed, so
// a failure repeats; RUNEWAKE_FUZZ_ROUNDS raises the number for a longer hunt.
#include "app/Script.hpp"
#include "content/EnemyContent.hpp"
#include "content/MageSettings.hpp"
#include "content/MapSettings.hpp"
#include "content/MenuSettings.hpp"
#include "content/ProgressionContent.hpp"
#include "content/Tuning.hpp"
#include "meta/SettingsFile.hpp"
#include "platform/render/SpriteSource.hpp"
#include "platform/sdl/SoundDefinition.hpp"
#include "platform/sdl/SoundSynth.hpp"
#include "platform/services/LocaleTable.hpp"
#include "platform/services/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace rw::test {
namespace {

namespace fs = std::filesystem;

int Rounds() {
    if (const char* text = std::getenv("RUNEWAKE_FUZZ_ROUNDS")) return std::max(1, std::atoi(text));
    return 1500;
}

// Pieces that have broken loaders before, or sit at the edges of what they accept.
const std::vector<std::string>& Tokens() {
    static const std::vector<std::string> tokens = {
        "1e400", "-1e400", "1e39", "1e9", "-1", "0", "nan", "inf", "99999999999", "18446744073709551616",
        "-2147483649", "2147483648", "\"\"", "[", "{", "]", "}", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
        "\"", "\\", ",", ":", "null", "true", "\n", "\r\n", "\t", "#", "//", "/*", "\xff", "\xc3", std::string(1, '\0'),
        "frame", "palette", "ppu 0", "pivot nan nan", "fps -1", "voice", "notes", "tempo 10", "sustain 30",
        "loop yes", "wave noise", "seed 0", "A4", "C#9", "- - - -", "wait", "frames", "expect", "screenshot",
        "set-pref", "tap", "joystick 1e400 0", "wait 1e300", "frames 99999999999999999999"};
    return tokens;
}

// One mutation of `text`: a flipped byte, a byte or token put in, a stretch cut, copied or
// repeated, or the end cut off. Several at once, as damage comes.
std::string Mutate(std::string text, std::mt19937& random) {
    auto pick = [&](std::size_t bound) {
        return bound == 0 ? std::size_t(0) : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    const int count = 1 + static_cast<int>(pick(4));
    for (int i = 0; i < count; ++i) {
        const std::size_t at = pick(text.size() + 1);
        switch (pick(7)) {
            case 0:
                if (!text.empty()) text[std::min(at, text.size() - 1)] ^= static_cast<char>(1u << pick(8));
                break;
            case 1: text.insert(at, 1, static_cast<char>(pick(256))); break;
            case 2: text.insert(at, Tokens()[pick(Tokens().size())]); break;
            case 3: text.erase(at, pick(64)); break;
            case 4: {
                const std::string piece = text.substr(at, pick(128));
                text.insert(pick(text.size() + 1), piece);
                break;
            }
            case 5: {
                const std::string piece = text.substr(at, 1 + pick(16));
                std::string repeated;
                for (std::size_t n = pick(200); n > 0; --n) repeated += piece;
                text.insert(at, repeated);
                break;
            }
            default: text.resize(at); break;
        }
    }
    return text;
}

std::vector<fs::path> Corpus(const std::string& folder, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(RUNEWAKE_SOURCE_DIR) / "data" / folder)) {
        if (entry.path().extension() == extension) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs `load` on `rounds` mutations of the corpus; it returns normally or throws what the
// loader may throw, which `refused` recognises. Anything else fails with the input's seed.
void Fuzz(const std::vector<fs::path>& corpus, std::uint32_t seed, const std::function<void(const fs::path&, const std::string&)>& load,
          const std::function<bool(const std::exception&)>& refused) {
    ASSERT_FALSE(corpus.empty());
    std::vector<std::string> texts;
    for (const fs::path& file : corpus) texts.push_back(ReadFile(file));
    std::mt19937 random(seed);
    int refusals = 0;
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        const std::size_t which = round % corpus.size();
        const std::string text = Mutate(texts[which], random);
        try {
            load(corpus[which], text);
        } catch (const std::exception& error) {
            if (!refused(error)) {
                FAIL() << "round " << round << " of seed " << seed << " (" << corpus[which].filename()
                       << "): not the loader's own error: " << error.what();
            }
            ++refusals;
        }
    }
    // The mutations must reach the loaders' checks, or the fuzzing tests nothing.
    EXPECT_GT(refusals, rounds / 20);
    EXPECT_LT(refusals, rounds);
}

template <class Error>
bool Is(const std::exception& error) {
    return dynamic_cast<const Error*>(&error) != nullptr && dynamic_cast<const nlohmann::json::exception*>(&error) == nullptr;
}

TEST(LoaderFuzz, Sprites) {
    Fuzz(Corpus("sprites", ".sprite"), 1,
         [](const fs::path& file, const std::string& text) {
             const SpriteSource source = SpriteSource::Parse(text, "sprites/" + file.filename().string());
             ASSERT_LE(source.image.width, SpriteSource::kMaxPixels);
             ASSERT_LE(source.image.height, SpriteSource::kMaxPixels);
             ASSERT_EQ(source.image.rgba.size(), static_cast<std::size_t>(source.image.width) * source.image.height * 4);
         },
         Is<SpriteSource::Error>);
}

TEST(LoaderFuzz, Sounds) {
    Fuzz(Corpus("sounds", ".sound"), 2,
         [](const fs::path& file, const std::string& text) {
             const sdl::SoundDefinition sound = sdl::ParseSoundDefinition(text, "sounds/" + file.filename().string());
             ASSERT_LE(sdl::SoundSeconds(sound), sdl::kMaxSoundSeconds);
             // A low rate keeps each round quick while every voice and note still renders.
             for (const float sample : sdl::Synthesize(sound, 800)) ASSERT_TRUE(sample >= -1 && sample <= 1);
         },
         Is<sdl::SoundFileError>);
}

TEST(LoaderFuzz, Tuning) {
    using namespace content;
    Fuzz(Corpus("tuning", ".json"), 3,
         [](const fs::path& file, const std::string& text) {
             const std::string name = file.filename().string();
             const TuningNode root = TuningFile::Parse(text, "tuning/" + name);
             if (name == "mages.json") MageSettings::ReadAll(root);
             if (name == "menu.json") MenuSettings::Read(root);
             if (name == "progression.json") ProgressionSettings::Read(root);
             if (name.rfind("map_", 0) == 0 && name.find("_enemies") != std::string::npos) MapEnemySettings::Read(root, 1);
             if (name.rfind("map_", 0) == 0 && name.find("_enemies") == std::string::npos) MapSettings::Read(root, 1);
         },
         Is<TuningError>);
}

TEST(LoaderFuzz, Locale) {
    const TempDir dir;
    Fuzz(Corpus("locale", ".json"), 4,
         [&](const fs::path& file, const std::string& text) {
             const fs::path copy = dir / file.filename().string();
             WriteFile(copy, text);
             LocaleTable::Load(copy);
         },
         Is<std::runtime_error>);
}

TEST(LoaderFuzz, Settings) {
    const TempDir dir;
    const fs::path seed = dir / "seed.json";
    WriteFile(seed, R"({"language": "de", "window": "540x960", "volume": [1, 2, {"a": null}]})");
    testing::internal::CaptureStderr();
    Fuzz({seed}, 5,
         [&](const fs::path&, const std::string& text) {
             const fs::path path = dir / "settings.json";
             fs::remove(dir / "settings.json.bad");
             WriteFile(path, text);
             SettingsFile settings(path);
             ASSERT_TRUE(settings.SetLanguage("de"));
             ASSERT_EQ(SettingsFile(path).Language(), "de");
             ASSERT_FALSE(fs::exists(dir / "settings.json.tmp"));
             if (fs::exists(dir / "settings.json.bad")) throw std::runtime_error("moved aside");
         },
         [](const std::exception& error) { return std::string(error.what()) == "moved aside"; });
    testing::internal::GetCapturedStderr();
}

TEST(LoaderFuzz, Scripts) {
    const TempDir dir;
    std::vector<fs::path> corpus = Corpus("../tests/scenarios", ".script");
    Fuzz(corpus, 6,
         [&](const fs::path&, const std::string& text) {
             const fs::path copy = dir / "fuzz.script";
             WriteFile(copy, text);
             auto source = app::ScriptSource::FromFile(copy.string());
             if (auto* error = std::get_if<app::ScriptError>(&source)) {
                 ASSERT_GT(error->line, 0);
                 throw std::runtime_error(error->message);
             }
         },
         Is<std::runtime_error>);
}

}  // namespace
}  // namespace rw::test
