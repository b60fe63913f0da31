// StateLine: the one-line JSON picture of the game that `state` prints and `expect` reads.
// Each part of the game adds a named field provider; a provider writes its fields into the line
// (or nothing, when its part is not in the current scene). Providers run in the order they were
// added, so the line reads the same every time.
#pragma once

#include "app/StateValue.hpp"

#include <functional>
#include <string>
#include <vector>

namespace rw {
class World;
}

namespace rw::app {

class StateLine {
public:
    using Provider = std::function<void(const World&, StateValue& line)>;

    /// Adds (or, under a name already used, replaces) a provider.
    void Add(std::string name, Provider provider);

    StateValue Build(const World& world) const;

private:
    struct Entry {
        std::string name;
        Provider provider;
    };
    std::vector<Entry> _providers;
};

}  // namespace rw::app
