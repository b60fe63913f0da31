// CanvasGroup: fades and locks a whole interface subtree — panels fade in through their
// animation, and a closing panel ignores taps. Alpha multiplies down the tree.
#pragma once

#include "platform/core/Component.hpp"

namespace rw {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    /// False: no element below takes the pointer.
    bool interactable = true;
    /// False: the subtree neither takes the pointer nor blocks it.
    bool blocksPointer = true;
};

}  // namespace rw
