#include "combat/FastRecharge.hpp"

namespace rw {

void FastRecharge::OnCreate() {
    Upgrade();
}

// The scene's end destroys the ability too, so the next run never inherits this one's rate.
void FastRecharge::OnDestroy() {
    Multiplier = 1;
}

void FastRecharge::Upgrade() {
    Multiplier -= kStep;
}

}  // namespace rw
