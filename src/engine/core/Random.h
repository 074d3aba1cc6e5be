#pragma once
// A seeded random source (xoshiro128**): the same seed gives the same numbers on every machine.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 12345) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextUInt();
    // [0, 1]
    float value();
    // [min, max] for floats.
    float Range(float min, float max);
    // [min, max) for integers; min when max <= min.
    int Range(int min, int maxExclusive);

private:
    uint32_t s_[4];
};

} // namespace engine
