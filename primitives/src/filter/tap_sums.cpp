// A block of outputs is kept in vector registers across all taps, so each
// output is loaded and stored once; the order of the additions, and so
// every bit of the result, is that of the plain loop. The loop is built
// three times: 32 outputs in four-lane vectors for baseline x86-64 and in
// eight-lane vectors for AVX2, and 128 outputs in eight sixteen-lane vectors
// for AVX-512 (enough independent sums to keep both adders busy), whose
// last block is a shorter one with a masked last vector. The widest form
// allowed runs (see simd_forms.h); all run the same single-precision
// multiplies and adds lane by lane (no fused multiply-add: contraction is
// off for the whole build), so all give the same bits.
#include "filter/tap_sums.h"

#include <utility>

#include "detail/simd_rows.h"

namespace prim::filter {
namespace {

template <int kLanes>
__attribute__((always_inline)) inline void TapSumsIn(float *out, int32_t count, const float *kernel,
                                                     int32_t taps, const float *const *rows,
                                                     std::ptrdiff_t rowStride,
                                                     std::ptrdiff_t shift) {
  typedef float Lanes __attribute__((vector_size(kLanes * sizeof(float))));
  constexpr int32_t kBlock = 32, kVectors = kBlock / kLanes;
  const auto tap = [=](int32_t j) { return rows[j * rowStride] + j * shift; };
  int32_t x = 0;
  for (; x + kBlock <= count; x += kBlock) {
    Lanes acc[kVectors];
    const float *t0 = tap(0) + x;
    for (int32_t v = 0; v < kVectors; ++v) {
      Lanes t;
      __builtin_memcpy(&t, t0 + v * kLanes, sizeof t);
      acc[v] = kernel[0] * t;
    }
    for (int32_t j = 1; j < taps; ++j) {
      const float kj = kernel[j];
      const float *tj = tap(j) + x;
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
// kVectors sixteen-lane sums of outputs out[0 .. 16 kVectors - 1], the last
// vector limited to the lanes of `last`; taps start at tap(j) as above.
template <int kVectors>
__attribute__((target("avx512f"), always_inline)) inline void TapBlock512(
    float *out, const float *kernel, int32_t taps, const float *const *rows,
    std::ptrdiff_t rowStride, std::ptrdiff_t shift, std::ptrdiff_t x, __mmask16 last) {
  __m512 acc[kVectors];
  const float *t0 = rows[0] + x;
  const __m512 k0 = _mm512_set1_ps(kernel[0]);
  for (int v = 0; v < kVectors - 1; ++v) acc[v] = _mm512_mul_ps(k0, _mm512_loadu_ps(t0 + 16 * v));
  acc[kVectors - 1] = _mm512_mul_ps(k0, _mm512_maskz_loadu_ps(last, t0 + 16 * (kVectors - 1)));
  for (int32_t j = 1; j < taps; ++j) {
    const __m512 kj = _mm512_set1_ps(kernel[j]);
    const float *tj = rows[j * rowStride] + j * shift + x;
    for (int v = 0; v < kVectors - 1; ++v)
      acc[v] = _mm512_add_ps(acc[v], _mm512_mul_ps(kj, _mm512_loadu_ps(tj + 16 * v)));
    acc[kVectors - 1] =
        _mm512_add_ps(acc[kVectors - 1],
                      _mm512_mul_ps(kj, _mm512_maskz_loadu_ps(last, tj + 16 * (kVectors - 1))));
  }
  for (int v = 0; v < kVectors - 1; ++v) _mm512_storeu_ps(out + x + 16 * v, acc[v]);
  _mm512_mask_storeu_ps(out + x + 16 * (kVectors - 1), last, acc[kVectors - 1]);
}

template <int... kCounts>
__attribute__((target("avx512f"))) void TapSumsAvx512In(
    std::integer_sequence<int, kCounts...>, float *out, int32_t count, const float *kernel,
    int32_t taps, const float *const *rows, std::ptrdiff_t rowStride, std::ptrdiff_t shift) {
  constexpr int32_t kBlock = 128;
  std::ptrdiff_t x = 0;
  for (; x + kBlock <= count; x += kBlock)
    TapBlock512<8>(out, kernel, taps, rows, rowStride, shift, x, 0xFFFF);
  const int32_t rest = count - static_cast<int32_t>(x);
  if (rest == 0) return;
  // The rest: (rest + 15) / 16 vectors, the last one masked.
  const __mmask16 last = static_cast<__mmask16>(0xFFFFu >> ((16 - rest % 16) % 16));
  const int vectors = (rest + 15) / 16;
  ((vectors == kCounts + 1
        ? TapBlock512<kCounts + 1>(out, kernel, taps, rows, rowStride, shift, x, last)
        : void()),
   ...);
}

void TapSumsAvx512(float *out, int32_t count, const float *kernel, int32_t taps,
                   const float *const *rows, std::ptrdiff_t rowStride, std::ptrdiff_t shift) {
  TapSumsAvx512In(std::make_integer_sequence<int, 8>(), out, count, kernel, taps, rows, rowStride,
                  shift);
}

__attribute__((target("avx2"))) void TapSumsAvx2(float *out, int32_t count, const float *kernel,
                                                 int32_t taps, const float *const *rows,
                                                 std::ptrdiff_t rowStride, std::ptrdiff_t shift) {
  TapSumsIn<8>(out, count, kernel, taps, rows, rowStride, shift);
}
#endif

}  // namespace

void TapSums(float *out, int32_t count, const float *kernel, int32_t taps, const float *const *rows,
             std::ptrdiff_t rowStride, std::ptrdiff_t shift) {
#if defined(PRIM_HAVE_AVX2_PATHS)
  const detail::Form form = detail::WidestForm();
  if (form == detail::Form::kAvx512) {
    TapSumsAvx512(out, count, kernel, taps, rows, rowStride, shift);
    return;
  }
  if (form == detail::Form::kAvx2) {
    TapSumsAvx2(out, count, kernel, taps, rows, rowStride, shift);
    return;
  }
#endif
  TapSumsIn<4>(out, count, kernel, taps, rows, rowStride, shift);
}

}  // namespace prim::filter
