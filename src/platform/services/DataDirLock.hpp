// DataDirLock: one copy of the game at a time writes to a data dir. The lock is an exclusive
// flock on `runewake.lock` in the data dir, held for as long as the object lives (the process's
// life, in the game); the kernel drops it when the process ends however it ends, so a crash or
// SIGKILL never leaves a stale lock behind. A second copy that finds the lock taken runs with the
// saved values read but writes nothing, so two copies can never overwrite each other's progress.
#pragma once

#include <filesystem>
#include <string>

namespace rw {

class DataDirLock {
public:
    static constexpr std::string_view kFileName = "runewake.lock";

    enum class State {
        Held,   // this process owns the data dir
        Taken,  // another process holds the lock
        Failed  // the lock file could not be opened (read-only or missing dir): nothing can be written anyway
    };

    /// Tries once, without waiting; `dataDir` must exist.
    explicit DataDirLock(const std::filesystem::path& dataDir);
    ~DataDirLock();

    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    State GetState() const { return _state; }
    bool Held() const { return _state == State::Held; }
    /// Why the lock is not held, for the one warning line.
    const std::string& Problem() const { return _problem; }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    int _fd = -1;
    State _state = State::Failed;
    std::string _problem;
};

}  // namespace rw
