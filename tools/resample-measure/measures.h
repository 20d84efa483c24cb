// What the measuring aid reads off a resampled picture beside its
// reference: sharpness, PSNR and overshoot, on the luma of the pixels
// inside a margin (away from the edges, where the edge rule decides).
#pragma once

#include "image.h"

namespace measure {

// The luma (BT.601) of an RGB or RGBA picture, or its grey, as doubles.
struct Luma {
  int32_t width = 0, height = 0;
  std::vector<double> values;
  double At(int32_t x, int32_t y) const { return values[static_cast<size_t>(y) * width + x]; }
};
Luma LumaOf(const vsk::Image &image);

// The mean gradient magnitude (central differences) inside `margin`.
double MeanGradient(const Luma &luma, int32_t margin);

// PSNR in dB of `test` against `reference` (same size) inside `margin`.
double Psnr(const Luma &test, const Luma &reference, int32_t margin);

// How far `test` goes beyond [lo, hi] inside `margin`, in levels (0 when it
// stays within).
double Overshoot(const Luma &test, double lo, double hi, int32_t margin);

}  // namespace measure
