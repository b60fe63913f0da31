/*
 * The match is exact, case included, so "Instant" or an empty text gives nothing.
 */
#include "platform/services/AdLoadMode.hpp"

namespace rw {

std::optional<AdLoadMode> ParseAdLoadMode(std::string_view text) {
    if (text == "instant") return AdLoadMode::Instant;
    if (text == "delayed") return AdLoadMode::Delayed;
    if (text == "never") return AdLoadMode::Never;
    return std::nullopt;
}

}  // namespace rw
