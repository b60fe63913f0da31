/*
 * Takes the lock in the constructor and keeps the descriptor open until the destructor, since the
 * flock lives with it.
 */
#include "platform/services/DataDirLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rw {

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) : _path(dataDir / kFileName) {
    // O_CLOEXEC keeps a program started through exec from inheriting the descriptor and holding
    // the lock on.
    _fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        _problem = std::strerror(errno);
        _state = State::Failed;
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
        _state = State::Held;
        return;
    }
    // Copied at once, because later calls may change errno.
    const int error = errno;
    _state = error == EWOULDBLOCK ? State::Taken : State::Failed;
    _problem = error == EWOULDBLOCK ? "another copy of the game is using it" : std::strerror(error);
    ::close(_fd);
    _fd = -1;
}

DataDirLock::~DataDirLock() {
    if (_fd >= 0) ::close(_fd);  // closing the last descriptor releases the lock
}

}  // namespace rw
