#include "app/ContentLink.hpp"

#if __has_include("content/Content.hpp")
#include "content/Content.hpp"
#define RUNEWAKE_HAS_CONTENT 1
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
