// The Lanczos kernel of radius 3, tabulated, and the six weights of a
// source fraction.
#pragma once

#include <cstdint>

namespace prim::resize {

// Entry k = L(k / 100) for k = 0..300, L(x) = 3 sin(pi x) sin(pi x / 3) /
// (pi^2 x^2), L(0) = 1; entries 100, 200 and 300 are exactly 0.
const float *LanczosTable();

// Six weights per fraction t (t = position - k, in [0, 1) up to the index
// tolerance), for the taps k - 2 .. k + 3: the table interpolated linearly
// at the distances |(i - 2) - t| (0 at a distance of 3 or more), then
// divided by their sum. weights6[6i .. 6i + 5] belong to fractions[i];
// nothing is written when count < 1.
void LanczosWeights(const float *fractions, int32_t count, float *weights6);

}  // namespace prim::resize
