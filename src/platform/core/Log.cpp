/*
 * One mutex guards both the output and the set of keys already reported.
 */
#include "platform/core/Log.hpp"

#include <cstdio>
#include <mutex>
#include <set>

namespace rw::log {
namespace {

bool gVerbose = false;
std::mutex gMutex;

std::set<std::string, std::less<>>& SeenKeys() {
    static std::set<std::string, std::less<>> seen;
    return seen;
}

void Write(std::string_view line) {
    std::lock_guard lock(gMutex);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

void SetVerbose(bool verbose) { gVerbose = verbose; }
bool Verbose() { return gVerbose; }

void Warn(std::string_view line) { Write(line); }

void Info(std::string_view line) {
    if (gVerbose) Write(line);
}

void InfoOnce(std::string_view key, std::string_view line) {
    // A key met while quiet is not recorded, so it can still be reported once verbose is on.
    if (!gVerbose) return;
    {
        // Released before Write, which locks the same non-recursive mutex and would otherwise
        // deadlock.
        std::lock_guard lock(gMutex);
        if (!SeenKeys().emplace(key).second) return;
    }
    Write(line);
}

}  // namespace rw::log
