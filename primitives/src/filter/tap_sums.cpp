// Thirty-two outputs are kept in vector registers across all taps, so each
// output is loaded and stored once; the order of the additions, and so
// every bit of the result, is that of the plain loop. The loop is built
// twice, with four-lane vectors for baseline x86-64 and with eight-lane
// vectors for AVX2 (chosen at run time); both run the same single-precision
// multiplies and adds lane by lane (no fused multiply-add: contraction is
// off for the whole build), so both give the same bits.
#include "filter/tap_sums.h"

#include "detail/simd_rows.h"

namespace prim::filter {
namespace {

template <int kLanes>
__attribute__((always_inline)) inline void TapSumsIn(
    float* out, int32_t count, const float* kernel, int32_t taps,
    const float* const* rows, std::ptrdiff_t rowStride, std::ptrdiff_t shift) {
  typedef float Lanes __attribute__((vector_size(kLanes * sizeof(float))));
  constexpr int32_t kBlock = 32, kVectors = kBlock / kLanes;
  const auto tap = [=](int32_t j) { return rows[j * rowStride] + j * shift; };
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

#if defined(PRIM_HAVE_AVX2_PATHS)
__attribute__((target("avx2"))) void TapSumsAvx2(
    float* out, int32_t count, const float* kernel, int32_t taps,
    const float* const* rows, std::ptrdiff_t rowStride, std::ptrdiff_t shift) {
  TapSumsIn<8>(out, count, kernel, taps, rows, rowStride, shift);
}
#endif

}  // namespace

void TapSums(float* out, int32_t count, const float* kernel, int32_t taps,
             const float* const* rows, std::ptrdiff_t rowStride,
             std::ptrdiff_t shift) {
#if defined(PRIM_HAVE_AVX2_PATHS)
  if (detail::HasAvx2()) {
    TapSumsAvx2(out, count, kernel, taps, rows, rowStride, shift);
    return;
  }
#endif
  TapSumsIn<4>(out, count, kernel, taps, rows, rowStride, shift);
}

}  // namespace prim::filter
