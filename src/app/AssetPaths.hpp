// AssetPaths: where the game's read-only data (data/: sprites, sounds, locale, tuning) is —
// given with --assets, else the data/ folder next to the program or in a folder above it (the
// repository's, for builds in build/<preset>/).
#pragma once

#include <filesystem>
#include <optional>

namespace rw::app {

/// The data folder, or empty when none is found.
std::optional<std::filesystem::path> FindAssets(const std::optional<std::filesystem::path>& given);

}  // namespace rw::app
