// QuietStandardError: the libraries below SDL (ALSA, PulseAudio, Wayland) write their complaints
// straight to standard error, a screenful on a machine without a sound card or display. Unless
// --verbose asks for them, they go nowhere while an object of this lives (around opening a
// device); what matters reaches the player through SDL's own error text.
#pragma once

#include "platform/core/Log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace rw::sdl {

class QuietStandardError {
public:
    QuietStandardError() {
        if (log::Verbose()) return;
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        _saved = ::dup(STDERR_FILENO);
        if (_saved >= 0) ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    ~QuietStandardError() {
        if (_saved < 0) return;
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};

}  // namespace rw::sdl
