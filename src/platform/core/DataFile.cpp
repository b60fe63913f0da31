/*
 * Reads a whole regular file into a string through POSIX calls, turning a failed open, check or
 * read into a DataFileError. Type and size are checked before memory is taken for the content.
 */
#include "platform/core/DataFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rw {

std::string ShownName(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path().filename();
    // A bare file name has no parent folder, so it is shown alone.
    return folder.empty() ? path.filename().string() : (folder / path.filename()).string();
}

std::string ReadDataFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    const std::string shown = ShownName(path);
    auto fail = [&](const std::string& problem) { return DataFileError(shown + ": " + problem); };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because building the message may change errno.
        const int error = errno;
        throw fail(error == ENOENT ? "missing" : std::string("cannot be read: ") + std::strerror(error));
    }
    struct stat status {};
    // Asks the open descriptor, not the path, so the checks hold for the very file being read even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw fail(S_ISDIR(status.st_mode) ? "is a folder, not a file" : "is not a regular file");
    }
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        ::close(fd);
        throw fail("is " + std::to_string(status.st_size) + " bytes; a data file is at most " +
                   std::to_string(maxBytes));
    }
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t at = 0;
    while (at < text.size()) {
        // One read may deliver fewer bytes than asked, so each continues at `at`; a read
        // interrupted by a signal is simply repeated.
        const ssize_t got = ::read(fd, text.data() + at, text.size() - at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw fail(std::string("cannot be read: ") + std::strerror(error));
        }
        if (got == 0) break;  // shorter than it was a moment ago: what is there is the file
        at += static_cast<std::size_t>(got);
    }
    // Drops the unused zero fill: 100 bytes measured but 60 read gives a text of 60.
    text.resize(at);
    ::close(fd);
    return text;
}

}  // namespace rw
