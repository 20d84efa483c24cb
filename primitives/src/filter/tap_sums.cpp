// Thirty-two outputs are kept in registers across all taps, so each output
// is loaded and stored once; the order of the additions, and so every bit
// of the result, is that of the plain loop. The loop is built twice, for
// baseline x86-64 and for AVX2 (chosen at load time); both run the same
// single-precision multiplies and adds lane by lane (no fused multiply-add:
// contraction is off for the whole build), so both give the same bits.
#include "filter/tap_sums.h"

namespace prim::filter {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void TapSums(float* out, int32_t count, const float* kernel, int32_t taps,
             const float* const* rows, std::ptrdiff_t rowStride,
             std::ptrdiff_t shift) {
  const auto tap = [=](int32_t j) { return rows[j * rowStride] + j * shift; };
  // Eight lanes per vector (two halves on the baseline build), four vectors.
  typedef float Lanes __attribute__((vector_size(32)));
  constexpr int32_t kLanes = 8, kVectors = 4, kBlock = kLanes * kVectors;
  int32_t x = 0;
  for (; x + kBlock <= count; x += kBlock) {
    Lanes acc[kVectors];
    const float* t0 = tap(0) + x;
    for (int32_t v = 0; v < kVectors; ++v) {
      Lanes t;
      __builtin_memcpy(&t, t0 + v * kLanes, sizeof t);
      acc[v] = kernel[0] * t;
    }
    for (int32_t j = 1; j < taps; ++j) {
      const float kj = kernel[j];
      const float* tj = tap(j) + x;
      for (int32_t v = 0; v < kVectors; ++v) {
        Lanes t;
        __builtin_memcpy(&t, tj + v * kLanes, sizeof t);
        acc[v] += kj * t;
      }
    }
    for (int32_t v = 0; v < kVectors; ++v)
      __builtin_memcpy(out + x + v * kLanes, &acc[v], sizeof(Lanes));
  }
  for (; x < count; ++x) {
    float sum = kernel[0] * tap(0)[x];
    for (int32_t j = 1; j < taps; ++j) sum += kernel[j] * tap(j)[x];
    out[x] = sum;
  }
}

}  // namespace prim::filter
