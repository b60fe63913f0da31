// AdRequest: what an advertisement is loaded with. The game only ever builds a plain request (no
// targeting, keywords or other options), so it carries nothing yet.
#pragma once

namespace rw {

struct AdRequest {};

}  // namespace rw
