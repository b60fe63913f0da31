// Projectile_1: the plain shot — the base projectile's steps, unchanged. The mage's bolt.
#pragma once

#include "combat/Projectile.hpp"

namespace rw {

class Projectile_1 : public Projectile {};

}  // namespace rw
