// Enemy_1: the plain chaser — Enemy's steps, unchanged. Map_1's slimes and sprites.
#pragma once

#include "run/Enemy.hpp"

namespace rw {

class Enemy_1 : public Enemy {};

}  // namespace rw
