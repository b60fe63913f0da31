// AdLoadMode: how the local ads client's loads behave, chosen with --ads: finished at once, after
// about two seconds of real time, or never (no advertisement ever loads).
#pragma once

#include <optional>
#include <string_view>

namespace rw {

enum class AdLoadMode { Instant, Delayed, Never };

/// "instant", "delayed" or "never"; nothing for any other text.
std::optional<AdLoadMode> ParseAdLoadMode(std::string_view text);

}  // namespace rw
