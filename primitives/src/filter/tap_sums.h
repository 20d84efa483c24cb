// The one inner loop of both Gaussian passes: out[x] = sum over taps j of
// kernel[j] x tap(j)[x], the products added in tap order. Sixteen outputs
// are kept in registers across all taps, so each output is loaded and
// stored once; the order of the additions, and so every bit of the result,
// is that of the plain loop.
#pragma once

#include <cstdint>

namespace prim::filter {

template <class TapRow>
inline void TapSums(float* out, int32_t count, const float* kernel,
                    int32_t taps, TapRow tapRow) {
  constexpr int32_t kBlock = 16;
  int32_t x = 0;
  for (; x + kBlock <= count; x += kBlock) {
    float acc[kBlock];
    const float* t0 = tapRow(0) + x;
    for (int32_t i = 0; i < kBlock; ++i) acc[i] = kernel[0] * t0[i];
    for (int32_t j = 1; j < taps; ++j) {
      const float kj = kernel[j];
      const float* tj = tapRow(j) + x;
      for (int32_t i = 0; i < kBlock; ++i) acc[i] += kj * tj[i];
    }
    for (int32_t i = 0; i < kBlock; ++i) out[x + i] = acc[i];
  }
  for (; x < count; ++x) {
    float sum = kernel[0] * tapRow(0)[x];
    for (int32_t j = 1; j < taps; ++j) sum += kernel[j] * tapRow(j)[x];
    out[x] = sum;
  }
}

}  // namespace prim::filter
