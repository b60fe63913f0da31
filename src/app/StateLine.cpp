/*
 * Builds the state by running named providers in order over one fresh object.
 */
#include "app/StateLine.hpp"

namespace rw::app {

void StateLine::Add(std::string name, Provider provider) {
    for (Entry& entry : _providers) {
        if (entry.name == name) {
            // Replacing in place keeps the provider's position, and so the field order.
            entry.provider = std::move(provider);
            return;
        }
    }
    _providers.push_back({std::move(name), std::move(provider)});
}

StateValue StateLine::Build(const World& world) const {
    StateValue line = StateValue::MakeObject();
    for (const Entry& entry : _providers) entry.provider(world, line);
    return line;
}

}  // namespace rw::app
