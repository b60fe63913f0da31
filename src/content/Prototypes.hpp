// Prototypes: the objects a run copies while it plays — the mages, their shots and the shared shot
// sound source. Built once into the prototype library at start; scenes hold Refs to them.
#pragma once

#include "content/MageSettings.hpp"
#include "content/ProgressionContent.hpp"
#include "platform/core/Handle.hpp"

#include <vector>

namespace rw {
class GameObject;
class World;
}  // namespace rw

namespace rw::content {

struct PrototypeSet {
    std::vector<Ref<GameObject>> mages;  // shop order
    ProgressionPrototypes progression;
};

/// Builds every prototype the maps need into the world's prototype library.
PrototypeSet BuildPrototypes(World& world, const std::vector<MageSettings>& mages);

}  // namespace rw::content
