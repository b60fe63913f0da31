// Runs a scenario script of tests/scenarios on the real program, for the tests that check what
// a script cannot see (the analytics outbox, exact sums in the store) after it ran.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rw::test {

/// The JSON lines of a file (state lines in the program's output, analytics events); other
/// lines are skipped.
inline std::vector<nlohmann::json> JsonLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.front() == '{') lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

/// An empty folder `name` in the test's temporary directory.
inline std::filesystem::path FreshFolder(const std::string& name) {
    // The process id keeps apart the same test run from two checkouts at once (the data dir's
    // lock would otherwise make one of them a reader).
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// Runs the program headless from `dir` (its working directory) with `dir`/data as the data
/// folder and `options` (its script among them), in the C locale; standard output and errors
/// go to `dir`/out.txt. Its exit status, -1 when it did not exit.
inline int RunHeadless(const std::filesystem::path& dir, const std::string& options) {
    const std::string command = "cd '" + dir.string() + "' && LANG=C '" + std::string(RUNEWAKE_BINARY) +
                                "' --headless --data-dir '" + (dir / "data").string() + "' " + options +
                                " >'" + (dir / "out.txt").string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

/// Runs tests/scenarios/`script`.script with the options of its "#args:" line (RunHeadless).
/// True when the program exited with 0.
inline bool RunScenarioProgram(const std::string& script, const std::filesystem::path& dir) {
    const std::filesystem::path file =
        std::filesystem::path(RUNEWAKE_SOURCE_DIR) / "tests" / "scenarios" / (script + ".script");
    std::ifstream head(file);
    std::string first;
    std::getline(head, first);
    const std::string args = first.substr(std::string("#args:").size());
    return RunHeadless(dir, args + " --script '" + file.string() + "'") == 0;
}

/// What a run on Map_1 (multiplier 1) pays before any doubling, from its state line: kills
/// divided as a real number, in single precision, as the game computes it.
inline float Map1Payout(const nlohmann::json& state) {
    return static_cast<float>(state["run"]["kills"].get<int>()) / 5.0f +
           state["run"]["time"].get<float>() * 0.5f;
}

}  // namespace rw::test
