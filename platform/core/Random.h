#pragma once

#include <cstdint>

namespace ws {

// The engine's one source of random numbers. Every draw of the app goes
// through it, so a fixed seed repeats a whole run exactly. The generator and
// the range reduction are our own, so a seed gives the same numbers with every
// standard library (native and web builds alike).
class Random {
public:
    static void Seed(std::uint64_t seed);

    // A seed from the operating system, for runs without a fixed seed.
    static std::uint64_t FreshSeed();

    // Uniform integer with minInclusive <= n < maxExclusive. An empty range
    // returns minInclusive.
    static int Range(int minInclusive, int maxExclusive);

    // Uniform in [0, 1).
    static double Value();

private:
    static std::uint64_t Next();
};

} // namespace ws
