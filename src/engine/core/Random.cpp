/*
 * Expands one 64-bit seed into four state words that each NextUInt call advances; floats and
 * ranges derive from those draws.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    // k must be 1 to 31: a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}
} // namespace

void Random::Seed(uint64_t seed) {
    // Each call advances seed, so a and b differ and the state never starts all zero, where
    // NextUInt would stay stuck.
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextUInt() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float Random::value() {
    // 24 bits fit a float exactly, so the largest draw gives exactly 1.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int maxExclusive) {
    // Returns without drawing, so the sequence does not advance.
    if (maxExclusive <= min) return min;
    uint32_t span = static_cast<uint32_t>(maxExclusive - min);
    return min + static_cast<int>(NextUInt() % span);
}

} // namespace engine
