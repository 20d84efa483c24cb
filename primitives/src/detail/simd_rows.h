// The row kernels written with SSE2 and AVX2 intrinsics, where the
// compiler's own vector code for the plain loop is several times slower.
// Each returns how many leading elements it converted (whole blocks, or 0
// on a build without the instructions); the caller finishes the tail with
// its plain loop, which is also the reference the tests hold these kernels
// to, bit for bit. The AVX2 forms run the same operations on twice the
// lanes, where the processor has them.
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

// True when the processor runs AVX-512 F, BW, DQ and VL with the byte
// permutes of VBMI (asked once).
inline bool HasAvx512Vbmi() {
#if defined(PRIM_HAVE_AVX2_PATHS)
  static const bool has = __builtin_cpu_supports("avx512f") &&
                          __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512dq") &&
                          __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has;
#else
  return false;
#endif
}

// Rounding of floats to bytes, one block of 16 (SSE2) or 32 (AVX2) values
// a step: clamped to 0..255 (NaN gives 0), plus one half in single
// precision, truncated, odd exact hits stepped down, the same bits as
// ClampRound<kNearestEven, uint8_t>. With s = c + 0.5 the difference
// s - 0.5 is exact, and converting it with the processor's default rounding
// (nearest, ties to even, the mode every float operation here assumes)
// gives the truncated s stepped down on odd exact hits. Only the top is
// clamped in float: min(255, v) passes a NaN on, the conversion turns a NaN
// or any value beyond int32 into INT32_MIN, and the two saturating packs
// take every negative result to 0, as the clamp at the bottom would.
#if defined(__SSE2__)
struct RoundBytes16 {
  static constexpr std::ptrdiff_t kCount = 16;
  static void Run(const float* p, uint8_t* d) {
    const __m128 top = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    __m128i q[4];
    for (int k = 0; k < 4; ++k) {
      const __m128 c = _mm_min_ps(top, _mm_loadu_ps(p + 4 * k));
      q[k] = _mm_cvtps_epi32(_mm_sub_ps(_mm_add_ps(c, half), half));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]),
                                      _mm_packs_epi32(q[2], q[3])));
  }
};
#endif

#if defined(PRIM_HAVE_AVX2_PATHS)
// The packs work within each 128-bit half, so a final permutation puts the
// 32 bytes back in order.
struct RoundBytes32 {
  static constexpr std::ptrdiff_t kCount = 32;
  __attribute__((target("avx2"))) static void Run(const float* p, uint8_t* d) {
    const __m256 top = _mm256_set1_ps(255.0f), half = _mm256_set1_ps(0.5f);
    __m256i q[4];
    for (int k = 0; k < 4; ++k) {
      const __m256 c = _mm256_min_ps(top, _mm256_loadu_ps(p + 8 * k));
      q[k] = _mm256_cvtps_epi32(_mm256_sub_ps(_mm256_add_ps(c, half), half));
    }
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(q[0], q[1]),
                                              _mm256_packs_epi32(q[2], q[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_permutevar8x32_epi32(
                            bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
  }
};
#endif

// Runs Step over the whole blocks of n values; returns the values done.
template <class Step>
inline std::ptrdiff_t RunBlocks(const float* src, uint8_t* dst,
                                std::ptrdiff_t n) {
  std::ptrdiff_t i = 0;
  for (; i + Step::kCount <= n; i += Step::kCount) Step::Run(src + i, dst + i);
  return i;
}

// dst[i] = ClampRound<kNearestEven, uint8_t>(src[i]) for the leading values
// that fill whole blocks: AVX2 blocks when the processor has it, then SSE2.
inline std::ptrdiff_t FloatsToBytesNearestEven(const float* src, uint8_t* dst,
                                               std::ptrdiff_t n) {
  std::ptrdiff_t i = 0;
#if defined(PRIM_HAVE_AVX2_PATHS)
  if (HasAvx2()) i = RunBlocks<RoundBytes32>(src, dst, n);
#endif
#if defined(__SSE2__)
  i += RunBlocks<RoundBytes16>(src + i, dst + i, n - i);
#endif
  return i;
}

}  // namespace prim::detail
