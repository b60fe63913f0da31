// TimeMode: which clock an animation follows. Game animations follow scaled time and stand
// still while the run is stopped; panels shown during a stop animate in unscaled time.
#pragma once

namespace rw {

enum class TimeMode { Scaled, Unscaled };

}  // namespace rw
