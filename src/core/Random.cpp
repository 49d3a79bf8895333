/*
 * Draws integers and reals from one shared 64-bit Mersenne Twister with a fixed starting seed, so
 * unseeded runs repeat and each real draw also moves the integer sequence on.
 */
#include "core/Random.h"

#include <random>

namespace zx::Random {
namespace {

std::mt19937_64& Engine() {
    static std::mt19937_64 engine(0x5eed);
    return engine;
}

}  // namespace

void Seed(uint64_t seed) {
    Engine().seed(seed);
}

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both its bounds, hence the minus one: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int64_t> dist(minInclusive, int64_t(maxExclusive) - 1);
    return static_cast<int>(dist(Engine()));
}

float Range(float min, float max) {
    if (max <= min) {
        return min;
    }
    // 2^24 + 1 evenly spaced steps so both ends can be drawn.
    constexpr uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint32_t> dist(0, kSteps);
    // A float holds every integer up to 2^24 exactly, so the draw converts without rounding.
    return min + (max - min) * (float(dist(Engine())) / float(kSteps));
}

float Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace zx::Random
