#include "combat/Intelligence.hpp"

namespace rw {

void Intelligence::OnCreate() {
    Upgrade();
}

// The scene's end destroys the ability too, so the next run never inherits this one's damage.
void Intelligence::OnDestroy() {
    DamageModifier = 1;
}

void Intelligence::Upgrade() {
    DamageModifier += kStep;
}

}  // namespace rw
