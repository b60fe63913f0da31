// Art: looks up the pictures, sounds and materials content needs, by name. A sprite that the
// content names but data/sprites lacks stops the start with a message naming it; sounds are
// optional (a build without a sound folder stays silent).
#pragma once

#include "platform/audio/AudioClip.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Sprite.hpp"

#include <string_view>
#include <vector>

namespace rw {
class World;
}

namespace rw::content {

SpritePtr RequireSprite(const World& world, std::string_view name);
AudioClipPtr FindSound(const World& world, std::string_view name);

/// Every sound the content plays by a name written in the code (tuning names its own, checked
/// where they are read). When the data folder has sounds, each must be there: RegisterContent
/// stops the start naming the first missing file. A new FindSound name belongs in this list.
const std::vector<std::string_view>& ContentSounds();
/// A fresh material of its own (content that animates a property must not share one).
MaterialPtr NewMaterial(std::string_view name);

}  // namespace rw::content
