// Log: the engine's two voices on standard error. Warnings always speak; verbose lines only
// with --verbose. Missing names (a sprite, a clip, a parameter) are reported once per name,
// so a behaviour asking every frame does not flood the terminal.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace rw::log {

void SetVerbose(bool verbose);
bool Verbose();

/// Writes one line to standard error, always.
void Warn(std::string_view line);

/// Writes one line to standard error when verbose.
void Info(std::string_view line);

/// Like Info, but only the first time `key` is seen in this process.
void InfoOnce(std::string_view key, std::string_view line);

template <class... Args>
void Warnf(fmt::format_string<Args...> format, Args&&... args) {
    Warn(fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Infof(fmt::format_string<Args...> format, Args&&... args) {
    if (Verbose()) Info(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace rw::log
