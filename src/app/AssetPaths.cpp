/*
 * Climbs from the running executable's folder toward the root until a data folder with sprites or
 * sounds turns up.
 */
#include "app/AssetPaths.hpp"

namespace rw::app {
namespace {

bool LooksLikeAssets(const std::filesystem::path& folder) {
    // The error overload makes an unreadable folder count as absent instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(folder / "sprites", error) || std::filesystem::is_directory(folder / "sounds", error);
}

}  // namespace

std::optional<std::filesystem::path> FindAssets(const std::optional<std::filesystem::path>& given) {
    if (given) return *given;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    // /r/build/x/game tries /r/build/x/data, /r/build/data, then /r/data.
    for (std::filesystem::path folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (LooksLikeAssets(folder / "data")) return folder / "data";
        // The root is its own parent, so without this the climb would never end.
        if (folder == folder.root_path()) break;
    }
    return std::nullopt;
}

}  // namespace rw::app
