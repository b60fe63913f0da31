// AudioClip: a named sound and its length. The name is the key under which the SDL backend
// keeps the synthesized samples; the length lets sources keep their playing state headless.
#pragma once

#include <memory>
#include <string>

namespace rw {

struct AudioClip {
    std::string name;
    /// Seconds.
    float length = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// The mixer group a source plays through; each has its own exposed volume.
enum class AudioGroup { Vfx, Music };

}  // namespace rw
