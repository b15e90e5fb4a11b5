#pragma once

#include <cstdint>

namespace soak {

// The soak's own random source (SplitMix64): the same seed gives the same
// touches with any standard library, so a failure found on one machine
// replays on another build of the same code.
class SoakRandom {
public:
    explicit SoakRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < count; count > 0.
    int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }
    // low <= result <= high.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    // True with the given chance in percent.
    bool Percent(int chance) { return Below(100) < chance; }
    // 0 <= result < 1.
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

private:
    std::uint64_t state;
};

} // namespace soak
