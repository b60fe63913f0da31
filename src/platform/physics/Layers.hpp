// Layers: physics layers 0..31 and the masks that select them in queries and the collision
// matrix (layer 6, the enemy layer, is mask 64). Used by content, the game and PhysicsWorld.
#pragma once

#include <cstdint>

namespace rw {

/// A set of physics layers, one bit per layer.
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xffffffffu;

/// The mask holding only `layer`; empty for a number outside 0..31.
constexpr LayerMask MaskOf(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : LayerMask{0};
}

}  // namespace rw
