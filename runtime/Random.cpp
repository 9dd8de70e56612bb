/*
 * Keeps one process-wide 64-bit Mersenne Twister, made on first use and seeded from the
 * high-resolution clock; next and below draw from it, and seed restarts its sequence.
 */
#include "runtime/Random.h"

#include <chrono>
#include <random>

namespace rt {
namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return e;
}
}  // namespace

double Random::next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }

int Random::below(int n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine());
}

void Random::seed(std::uint64_t seed) { engine().seed(seed); }

}  // namespace rt
