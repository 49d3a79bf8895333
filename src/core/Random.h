// The one seedable random source: integer draws exclude the upper bound, real draws include both ends.
#pragma once

#include <cstdint>

namespace zx::Random {

void Seed(uint64_t seed);
// Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Uniform in [min, max], both ends included.
float Range(float min, float max);
float Value();

}  // namespace zx::Random
