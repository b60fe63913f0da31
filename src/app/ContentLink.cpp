#include "app/ContentLink.hpp"

// The build defines RUNEWAKE_HAS_CONTENT when the content library exists; a flag rather than
// __has_include, so a build tree made before the content appeared recompiles this file.
#ifdef RUNEWAKE_HAS_CONTENT
#include "content/Content.hpp"
#endif

namespace rw::app {

bool LinkContent([[maybe_unused]] World& world, [[maybe_unused]] const std::filesystem::path& assets) {
#ifdef RUNEWAKE_HAS_CONTENT
    RegisterContent(world, assets);
    return true;
#else
    return false;
#endif
}

}  // namespace rw::app
