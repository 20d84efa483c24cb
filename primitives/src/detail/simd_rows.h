// The row kernels written with SSE2, AVX2 and AVX-512 intrinsics, where the
// compiler's own vector code for the plain loop is several times slower.
// Each returns how many leading elements it converted (whole blocks, or 0
// on a build without the instructions); the caller finishes the tail with
// its plain loop, which is also the reference the tests hold these kernels
// to, bit for bit. The AVX2 and AVX-512 forms run the same operations on
// two and four times the lanes, where the processor has them.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "detail/simd_forms.h"

#if defined(PRIM_HAVE_AVX2_PATHS)
#include <immintrin.h>
#endif

// GCC 12 takes the undefined first operand inside the AVX-512 intrinsics for
// a read of an uninitialised value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace prim::detail {

// True when the kernels may run AVX2 (see simd_forms.h).
inline bool HasAvx2() { return WidestForm() >= Form::kAvx2; }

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
  static void Run(const float *p, uint8_t *d) {
    const __m128 top = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    __m128i q[4];
    for (int k = 0; k < 4; ++k) {
      const __m128 c = _mm_min_ps(top, _mm_loadu_ps(p + 4 * k));
      q[k] = _mm_cvtps_epi32(_mm_sub_ps(_mm_add_ps(c, half), half));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d),
                     _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3])));
  }
};
#endif

#if defined(PRIM_HAVE_AVX2_PATHS)
// The packs work within each 128-bit half, so a final permutation puts the
// 32 bytes back in order.
struct RoundBytes32 {
  static constexpr std::ptrdiff_t kCount = 32;
  __attribute__((target("avx2"))) static void Run(const float *p, uint8_t *d) {
    const __m256 top = _mm256_set1_ps(255.0f), half = _mm256_set1_ps(0.5f);
    __m256i q[4];
    for (int k = 0; k < 4; ++k) {
      const __m256 c = _mm256_min_ps(top, _mm256_loadu_ps(p + 8 * k));
      q[k] = _mm256_cvtps_epi32(_mm256_sub_ps(_mm256_add_ps(c, half), half));
    }
    const __m256i bytes =
        _mm256_packus_epi16(_mm256_packs_epi32(q[0], q[1]), _mm256_packs_epi32(q[2], q[3]));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i *>(d),
        _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
  }
};

// The same on 64 values: the packs work within each 128-bit quarter, and the
// permutation gathers the four dwords of every quarter in order.
struct RoundBytes64 {
  static constexpr std::ptrdiff_t kCount = 64;
  __attribute__((target("avx512f,avx512bw"))) static void Run(const float *p, uint8_t *d) {
    const __m512 top = _mm512_set1_ps(255.0f), half = _mm512_set1_ps(0.5f);
    __m512i q[4];
    for (int k = 0; k < 4; ++k) {
      const __m512 c = _mm512_min_ps(top, _mm512_loadu_ps(p + 16 * k));
      q[k] = _mm512_cvtps_epi32(_mm512_sub_ps(_mm512_add_ps(c, half), half));
    }
    const __m512i bytes =
        _mm512_packus_epi16(_mm512_packs_epi32(q[0], q[1]), _mm512_packs_epi32(q[2], q[3]));
    _mm512_storeu_si512(
        d, _mm512_permutexvar_epi32(
               _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15), bytes));
  }
};
#endif

#if defined(PRIM_HAVE_AVX2_PATHS)
// Bytes to floats, exact: 32 (AVX2) or 64 (AVX-512) bytes widened to 32-bit
// integers and converted, a block a step.
struct WidenBytes32 {
  static constexpr std::ptrdiff_t kCount = 32;
  __attribute__((target("avx2"))) static void Run(const uint8_t *p, float *d) {
    for (int k = 0; k < 4; ++k) {
      const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + 8 * k));
      _mm256_storeu_ps(d + 8 * k, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(b)));
    }
  }
};

struct WidenBytes64 {
  static constexpr std::ptrdiff_t kCount = 64;
  __attribute__((target("avx512f,avx512bw"))) static void Run(const uint8_t *p, float *d) {
    for (int k = 0; k < 4; ++k) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
      _mm512_storeu_ps(d + 16 * k, _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(b)));
    }
  }
};
#endif

// Runs Step over the whole blocks of n values; returns the values done.
template <class Step, class S, class D>
__attribute__((always_inline)) inline std::ptrdiff_t RunBlocks(const S *src, D *dst,
                                                               std::ptrdiff_t n) {
  std::ptrdiff_t i = 0;
  for (; i + Step::kCount <= n; i += Step::kCount) Step::Run(src + i, dst + i);
  return i;
}

#if defined(PRIM_HAVE_AVX2_PATHS)
// The block loops of the wider forms, built for their instructions so that
// each block's steps are inlined into the loop.
template <class Step, class S, class D>
__attribute__((target("avx2"))) std::ptrdiff_t RunBlocksAvx2(const S *src, D *dst,
                                                             std::ptrdiff_t n) {
  return RunBlocks<Step>(src, dst, n);
}
template <class Step, class S, class D>
__attribute__((target("avx512f,avx512bw"))) std::ptrdiff_t RunBlocksAvx512(const S *src, D *dst,
                                                                           std::ptrdiff_t n) {
  return RunBlocks<Step>(src, dst, n);
}
#endif

// dst[i] = ClampRound<kNearestEven, uint8_t>(src[i]) for the leading values
// that fill whole blocks: blocks of the widest form allowed, then SSE2.
inline std::ptrdiff_t FloatsToBytesNearestEven(const float *src, uint8_t *dst, std::ptrdiff_t n) {
  std::ptrdiff_t i = 0;
#if defined(PRIM_HAVE_AVX2_PATHS)
  const Form form = WidestForm();
  if (form == Form::kAvx512)
    i = RunBlocksAvx512<RoundBytes64>(src, dst, n);
  else if (form == Form::kAvx2)
    i = RunBlocksAvx2<RoundBytes32>(src, dst, n);
#endif
#if defined(__SSE2__)
  i += RunBlocks<RoundBytes16>(src + i, dst + i, n - i);
#endif
  return i;
}

// dst[i] = src[i] as floats for the leading values that fill whole blocks of
// the widest form allowed; 0 on the plain form, whose loop the compiler
// vectorises.
inline std::ptrdiff_t BytesToFloats(const uint8_t *src, float *dst, std::ptrdiff_t n) {
#if defined(PRIM_HAVE_AVX2_PATHS)
  const Form form = WidestForm();
  if (form == Form::kAvx512) return RunBlocksAvx512<WidenBytes64>(src, dst, n);
  if (form == Form::kAvx2) return RunBlocksAvx2<WidenBytes32>(src, dst, n);
#endif
  return 0;
}

#if defined(PRIM_HAVE_AVX2_PATHS)
// dst[4 i] = src[i], 16 bytes a step: each byte widened to a 32-bit lane and
// stored under a mask that writes the lane's first byte only, so the three
// bytes between are never touched (nor any byte past the last one written,
// the mask of the last step covering only the pixels left).
__attribute__((target("avx512f,avx512bw"))) inline void SpreadBytes4Avx512(const uint8_t *src,
                                                                           uint8_t *dst,
                                                                           std::ptrdiff_t n) {
  constexpr uint64_t kFirstBytes = 0x1111111111111111ull;
  for (std::ptrdiff_t i = 0; i < n; i += 16) {
    const std::ptrdiff_t left = n - i < 16 ? n - i : 16;
    const __mmask64 read = ~0ull >> (64 - left);
    const __mmask64 write = left == 16 ? kFirstBytes : kFirstBytes & ((1ull << (4 * left)) - 1);
    const __m512i v =
        _mm512_cvtepu8_epi32(_mm512_castsi512_si128(_mm512_maskz_loadu_epi8(read, src + i)));
    _mm512_mask_storeu_epi8(dst + 4 * i, write, v);
  }
}
#endif

// dst[4 i] = src[i] for i < n when the widest form allowed has a masked form
// (AVX-512); returns the values done (n, or 0 for the caller's loop).
inline std::ptrdiff_t SpreadBytes4(const uint8_t *src, uint8_t *dst, std::ptrdiff_t n) {
#if defined(PRIM_HAVE_AVX2_PATHS)
  if (WidestForm() == Form::kAvx512) {
    SpreadBytes4Avx512(src, dst, n);
    return n;
  }
#endif
  return 0;
}

}  // namespace prim::detail

#pragma GCC diagnostic pop
