#pragma once
#include <cstdint>

namespace rt {

// The runtime's random source: seeded from the clock at start, re-seedable (tests, tools).
class Random {
public:
    static double next();          // in [0, 1)
    static int below(int n);       // in [0, n); 0 when n <= 0
    static void seed(std::uint64_t seed);
};

}  // namespace rt
