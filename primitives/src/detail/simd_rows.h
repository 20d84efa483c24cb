// The row kernels written with SSE2 and AVX2 intrinsics, where the
// compiler's own vector code for the plain loop is several times slower.
// Each returns how many leading elements it converted (a multiple of 16, or
// 0 on a build without the instructions); the caller finishes the tail with
// its plain loop, which is also the reference the tests hold these kernels
// to, bit for bit. The AVX2 forms run the same operations on twice the
// lanes; a caller picks one with HasAvx2().
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define PRIM_HAVE_AVX2_PATHS 1
#endif

namespace prim::detail {

// True when the processor runs AVX2 (asked once).
inline bool HasAvx2() {
#if defined(PRIM_HAVE_AVX2_PATHS)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

// dst[i] = src[i] clamped to 0..255 (NaN gives 0), plus one half in single
// precision, truncated, odd exact hits stepped down: the same bits as
// ClampRound<kNearestEven, uint8_t>. With s = c + 0.5 the difference
// s - 0.5 is exact, and converting it with the processor's default rounding
// (nearest, ties to even, the mode every float operation here assumes)
// gives the truncated s stepped down on odd exact hits. Only the top is
// clamped in float: minps(255, v) passes a NaN on, the conversion turns a
// NaN or any value beyond int32 into INT32_MIN, and the two saturating
// packs take every negative result to 0, as the clamp at the bottom would.
inline std::ptrdiff_t FloatsToBytesNearestEvenSse2(const float* src,
                                                    uint8_t* dst,
                                                    std::ptrdiff_t n) {
#if defined(__SSE2__)
  const __m128 top = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
  const auto one = [&](const float* p) {
    const __m128 c = _mm_min_ps(top, _mm_loadu_ps(p));
    return _mm_cvtps_epi32(_mm_sub_ps(_mm_add_ps(c, half), half));
  };
  std::ptrdiff_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_packs_epi32(one(src + i), one(src + i + 4));
    const __m128i b = _mm_packs_epi32(one(src + i + 8), one(src + i + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_packus_epi16(a, b));
  }
  return i;
#else
  (void)src, (void)dst, (void)n;
  return 0;
#endif
}

#if defined(PRIM_HAVE_AVX2_PATHS)
// FloatsToBytesNearestEvenSse2 on eight lanes; the packs work within each
// 128-bit half, so a final permutation puts the 32 bytes back in order.
__attribute__((target("avx2"))) inline std::ptrdiff_t
FloatsToBytesNearestEvenAvx2(const float* src, uint8_t* dst,
                             std::ptrdiff_t n) {
  const __m256 top = _mm256_set1_ps(255.0f), half = _mm256_set1_ps(0.5f);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const auto one = [&](const float* p) __attribute__((target("avx2"))) {
    const __m256 c = _mm256_min_ps(top, _mm256_loadu_ps(p));
    return _mm256_cvtps_epi32(_mm256_sub_ps(_mm256_add_ps(c, half), half));
  };
  std::ptrdiff_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i a = _mm256_packs_epi32(one(src + i), one(src + i + 8));
    const __m256i b = _mm256_packs_epi32(one(src + i + 16), one(src + i + 24));
    const __m256i bytes = _mm256_packus_epi16(a, b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_permutevar8x32_epi32(bytes, order));
  }
  return i;
}
#endif

}  // namespace prim::detail
