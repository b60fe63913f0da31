// Random: the game's one seedable random source (xoshiro128**, so a seed gives the same run on
// every machine). Floats come from a closed range, integers from a half-open range.
#pragma once

#include <cstdint>

namespace rw {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(std::uint64_t seed);

    /// A float in [min, max], both ends included.
    float Range(float min, float max);
    /// An int in [min, max); `min` when the range is empty.
    int Range(int min, int max);
    /// A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    std::uint32_t NextUInt();

private:
    std::uint32_t _state[4];
};

}  // namespace rw
