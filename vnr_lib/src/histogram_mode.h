// The mode of a 256-bin histogram by a Gaussian mean-shift started from
// every bin that holds more than one count.
#pragma once

#include <cstdint>

namespace vnr {

// The Gaussian weight of an offset of d bins: exp(t^2 / -40) sampled every
// 1/32 bin from -64 to 64 - 1/32 (entry 2048 + trunc(32 d)); 0 outside.
float GaussWeight(float d);

// The mean-shift and score from one start bin.
struct TModeCandidate {
  int32_t mode = 0;
  float score = 0.0f;
};
TModeCandidate MeanShiftFrom(const int32_t histogram[256], int32_t start);

// The mode of the start bin whose mean-shift scores highest (the smallest
// start bin among equal scores). *mode keeps its value and false is returned
// when no bin holds more than 1. The start bins run in parallel; the result
// is that of FindHistogramModeSequential.
bool FindHistogramMode(const int32_t histogram[256], int32_t *mode);

// The same search, one start bin after another in ascending order: the
// reference the parallel search matches.
bool FindHistogramModeSequential(const int32_t histogram[256], int32_t *mode);

// The upper bound on mean-shift passes from one start bin. A shift that
// converges stops far earlier; the bound only ends an oscillation.
inline constexpr int kMeanShiftMaxPasses = 1000;

}  // namespace vnr
