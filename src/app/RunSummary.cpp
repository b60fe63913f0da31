#include "app/RunSummary.hpp"

#include "endgame/GameOver.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Localization.hpp"
#include "progression/Experience.hpp"
#include "run/Score.hpp"

#include <fmt/format.h>
#include <charconv>

namespace rw::app {
namespace {

/// The map number of a "Map_n" scene, 0 for any other scene.
int MapNumber(const std::string& scene) {
    constexpr std::string_view kPrefix = "Map_";
    if (!scene.starts_with(kPrefix)) return 0;
    int n = 0;
    const char* first = scene.data() + kPrefix.size();
    const char* last = scene.data() + scene.size();
    const auto [end, error] = std::from_chars(first, last, n);
    return error == std::errc() && end == last ? n : 0;
}

/// Minutes without a leading zero, as a person says a time: 2:00, 12:05. The run clock sums
/// frame steps in single precision and trails by a few microseconds after two minutes, which
/// must not cost the shown second.
std::string Clock(float seconds) {
    const int whole = seconds > 0 ? static_cast<int>(seconds + 0.01f) : 0;
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

}  // namespace

void RunSummary::Observe(const World& world) {
    const int map = MapNumber(world.ActiveSceneName());
    if (map == 0) {
        _inMap = false;
        return;
    }
    // A fresh scene, or the same map reloaded (its clock starts again at 0), is a new run.
    if (!_inMap || map != _last.map || Score::Time < _last.time) {
        _last = {};
        _last.map = map;
        ++_runs;
        _pendingSeen = GameOver::Coins;
    }
    _inMap = true;
    _last.time = Score::Time;
    _last.kills = Score::enemiesKilled;
    if (const Experience* experience = Experience::Instance())
        _last.level = experience->_indexLevel + 1;  // a run starts at level 1
    // The game-over screen stops time, so the scene is searched only while time stands still.
    if (world.Time().TimeScale() == 0 && world.FindObjectOfType<GameOver>()) _last.ended = true;
    // Payouts raise the pending count; only the menu's wallet lowers it, and no wallet runs here.
    if (GameOver::Coins > _pendingSeen) {
        _last.coins += GameOver::Coins - _pendingSeen;
        _pendingSeen = GameOver::Coins;
    }
}

std::string RunSummary::Line(const Localization* texts) const {
    if (_last.map == 0) return "No run was played.";
    const std::string mapKey = fmt::format("Map_{}_Title", _last.map);
    std::string map = mapKey;
    if (texts) {
        if (const auto title = texts->Find(mapKey)) map = std::string(*title);
    }
    const Localization::Token tokens[] = {
        {"time", Clock(_last.time)}, {"map", map},           {"level", _last.level},
        {"kills", _last.kills},      {"coins", _last.coins},
    };
    const std::string_view phrase = _last.ended ? "Interface_SummaryEnded" : "Interface_SummaryGoing";
    std::string line;
    if (texts) line = texts->Translate(phrase, tokens).value_or("");
    if (line.empty()) {
        line = _last.ended ? fmt::format("Survived {} on {} — level {}, {} enemies defeated, {} coins",
                                         Clock(_last.time), map, _last.level, _last.kills, _last.coins)
                           : fmt::format("Survived {} on {} and still going — level {}, {} enemies defeated",
                                         Clock(_last.time), map, _last.level, _last.kills);
    }
    if (_runs > 1) {
        const std::string runs = fmt::format("{}", _runs);
        const Localization::Token count[] = {{"runs", runs}};
        std::string note;
        if (texts) note = texts->Translate("Interface_SummaryRuns", count).value_or("");
        line += " " + (note.empty() ? fmt::format("(the last of {} runs)", _runs) : note);
    }
    return line;
}

}  // namespace rw::app
