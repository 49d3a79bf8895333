// Sums of the game's 32-bit numbers (armies, coins) that stop at the limits of int instead of wrapping round.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zx {

constexpr int SaturateToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Both terms fit in 32 bits in every use, so their 64-bit sum cannot overflow itself.
constexpr int SaturatingAdd(int64_t a, int64_t b) {
    return SaturateToInt(a + b);
}

}  // namespace zx
