/*
 * Holds one generator state for the whole process and turns its raw 64-bit draws into integers and
 * fractions. Results depend on the order of the draws, and no lock guards the state.
 */
#include "platform/core/Random.h"

#include <random>

namespace ws {
namespace {

// xoshiro256** with splitmix64 seeding: small, fast and well distributed.
struct State {
    // The words must not all be zero, or the generator would give zeros forever. These defaults
    // also make it usable before Seed.
    std::uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1};
};

State& GetState() {
    static State state;
    return state;
}

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// `k` must lie between 1 and 63, as a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

void Random::Seed(std::uint64_t seed) {
    State& state = GetState();
    for (auto& word : state.s)
        word = SplitMix(seed);
}

std::uint64_t Random::FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::uint64_t Random::Next() {
    auto& s = GetState().s;
    std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened before subtracting: the span from INT_MIN to INT_MAX is 4294967295, too large for an
    // int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw exactly uniform: values from the incomplete top
    // block of the 64-bit range are drawn again.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t x = Next();
    while (x >= limit)
        x = Next();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(x % span));
}

double Random::Value() {
    // Keeps the top 53 bits, which a double holds exactly, so the largest result is 1 - 2^-53 and
    // never 1.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

} // namespace ws
