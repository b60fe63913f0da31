// ChoiceTilt: tells the revival offer which of its two choices the pointer is on — hovered by
// the mouse, or last touched — so the panel leans toward it and takes on its colour. It reports
// only changes; leaving both buttons reports 0 (neither).
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace rw {
class Revival;
class Selectable;
}  // namespace rw

namespace rw::content {

class ChoiceTilt : public Component {
public:
    Ref<Revival> revival;
    /// The choice reported as +1 and the one reported as -1.
    Ref<Selectable> revive;
    Ref<Selectable> decline;

    void OnEnable() override { _reported = 0; }
    void OnUpdate() override;

private:
    float _reported = 0;
};

}  // namespace rw::content
