// Probe: a behaviour that writes each lifecycle step it receives into a shared journal, so
// tests can assert the exact order of steps across objects.
#pragma once

#include "platform/core/World.hpp"

#include <string>
#include <vector>

namespace rw::test {

using Journal = std::vector<std::string>;

class Probe : public Behaviour {
public:
    Journal* journal = nullptr;
    std::string label;
    bool recordFixed = false;  // physics steps are many; only tests about them want them

    void OnCreate() override { Write("create"); }
    void OnEnable() override { Write("enable"); }
    void OnDisable() override { Write("disable"); }
    void OnStart() override { Write("start"); }
    void OnUpdate() override { Write("update"); }
    void OnFixedUpdate() override {
        if (recordFixed) Write("fixed");
    }
    void OnDestroy() override { Write("destroy"); }

    void Write(const std::string& step) {
        if (journal) journal->push_back(label + ":" + step);
    }
};

inline Probe& AddProbe(GameObject& object, Journal& journal, std::string label) {
    return object.AddComponent<Probe>([&](Probe& p) {
        p.journal = &journal;
        p.label = std::move(label);
    });
}

/// Steps of one label, in order.
inline std::vector<std::string> StepsOf(const Journal& journal, const std::string& label) {
    std::vector<std::string> steps;
    for (const auto& entry : journal) {
        if (entry.rfind(label + ":", 0) == 0) steps.push_back(entry.substr(label.size() + 1));
    }
    return steps;
}

}  // namespace rw::test
