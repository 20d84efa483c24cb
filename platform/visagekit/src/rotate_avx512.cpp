// The rotation eight output pixels a step, for three- and four-byte pixels
// on processors with AVX-512 (F, BW, DQ, VL and the byte permutes of VBMI).
// The shared steps (rotate_steps.h) on eight lanes; the corner pairs read
// with 8-byte loads, their bytes moved into the lanes as 2^52 + byte by the
// byte permutes, and the channels' bytes put back in pixel order by one.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "rotate_forms.h"

// Everything below, the shared steps included, is built for these
// instructions (GCC and Clang each by their own pragma); the form runs
// only where the processor has them.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi"))), apply_to = function)
#else
#pragma GCC target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi")
#endif

#include "rotate_steps.h"

// GCC 12's AVX-512 conversions start from a self-initialised "undefined"
// vector, which -Wmaybe-uninitialized reports once inlined; nothing here
// reads an uninitialised value.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace vsk {
namespace {

using namespace rotate_steps;
using Block8 = Block<8>;
using Double = Lanes<8>::Double;

// Max(a, b) = a > b ? a : b and Min(a, b) = a < b ? a : b.
struct Ops {
  static Double Max(Double a, Double b) { return (Double)_mm512_max_pd((__m512d)a, (__m512d)b); }
  static Double Min(Double a, Double b) { return (Double)_mm512_min_pd((__m512d)a, (__m512d)b); }
};

// The 8 bytes at pixels + at[k] for k = 0..7, in order; with `guarded`
// only the first 2 bpp bytes are read (the rest are 0), for pairs that end
// within 8 bytes of the buffer's end.
template <int32_t bpp, bool guarded>
inline __m512i Pairs(const uint8_t *pixels, const int32_t *at) {
  __m128i two[4];
  for (int k = 0; k < 4; ++k) {
    const uint8_t *p = pixels + at[2 * k], *q = pixels + at[2 * k + 1];
    if constexpr (guarded) {
      constexpr __mmask16 kPair = (1u << (2 * bpp)) - 1;
      two[k] = _mm_unpacklo_epi64(_mm_maskz_loadu_epi8(kPair, p), _mm_maskz_loadu_epi8(kPair, q));
    } else {
      const __m128d lo = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
      two[k] = _mm_castpd_si128(_mm_loadh_pd(lo, reinterpret_cast<const double *>(q)));
    }
  }
  const __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(two[0]), two[1], 1);
  const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(two[2]), two[3], 1);
  return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// Byte `first` + 8 k of `pairs` as 2^52 plus that byte, in lane k.
inline Lanes<8>::Double Biased(__m512i pairs, int first) {
  const __m512i index =
      _mm512_add_epi64(_mm512_setr_epi64(0, 8, 16, 24, 32, 40, 48, 56), _mm512_set1_epi64(first));
  return (Lanes<8>::Double)_mm512_castsi512_pd(
      _mm512_mask_permutexvar_epi8(_mm512_set1_epi64(kTwo52Bits), 0x0101010101010101ull, index, pairs));
}

// Step 4 for channel c of the eight pixels whose upper pairs are `top` and
// lower pairs `bottom`.
template <int32_t bpp>
inline __m256i Channel(__m512i top, __m512i bottom, int c, const Block8 &b) {
  return (__m256i)Blend<8, Ops>(Biased(top, c), Biased(top, c + bpp), Biased(bottom, c),
                                Biased(bottom, c + bpp), b.fx, b.fy);
}

// 5. The channels' low bytes in pixel order: byte bpp k + c is the low byte
// of dword k of channel c; channels 0 and 1 come from the first table, 2
// and 3 from the second (indices 64 up).
template <int32_t bpp>
inline __m256i Interleave(__m256i c0, __m256i c1, __m256i c2, __m256i c3) {
  alignas(64) static constexpr uint8_t kOrder[2][64] = {
      {0, 32, 64, 4, 36, 68, 8, 40, 72, 12, 44, 76, 16, 48, 80, 20, 52, 84, 24, 56, 88, 28, 60, 92},
      {0, 32, 64, 96, 4, 36, 68, 100, 8, 40, 72, 104, 12, 44, 76, 108,
       16, 48, 80, 112, 20, 52, 84, 116, 24, 56, 88, 120, 28, 60, 92, 124}};
  const __m512i first = _mm512_inserti64x4(_mm512_castsi256_si512(c0), c1, 1);
  const __m512i second = _mm512_inserti64x4(_mm512_castsi256_si512(c2), c3, 1);
  return _mm512_castsi512_si256(_mm512_permutex2var_epi8(first, _mm512_load_si512(kOrder[bpp - 3]), second));
}

// Steps 4-5 for a prepared block: `n` <= 8 pixels written at `out`.
template <int32_t bpp, bool guarded>
inline void Finish(const uint8_t *pixels, const Block8 &b, int32_t n, uint8_t *out) {
  alignas(32) int32_t at[8];
  _mm256_store_si256(reinterpret_cast<__m256i *>(at), (__m256i)b.top);
  const __m512i top = Pairs<bpp, guarded>(pixels, at);
  _mm256_store_si256(reinterpret_cast<__m256i *>(at), (__m256i)b.bottom);
  const __m512i bottom = Pairs<bpp, guarded>(pixels, at);
  const __m256i c0 = Channel<bpp>(top, bottom, 0, b);
  const __m256i c1 = Channel<bpp>(top, bottom, 1, b);
  const __m256i c2 = Channel<bpp>(top, bottom, 2, b);
  const __m256i c3 = bpp == 4 ? Channel<bpp>(top, bottom, 3, b) : _mm256_setzero_si256();
  const __m256i bytes = Interleave<bpp>(c0, c1, c2, c3);
  _mm256_mask_storeu_epi8(out, static_cast<__mmask32>((uint64_t{1} << (n * bpp)) - 1), bytes);
}

template <int32_t bpp>
void RotateRowsOf(const Image &src, double cosA, double sinA, double cx, double cy, uint8_t *out) {
  const uint8_t *pixels = src.pixels.data();
  const int32_t width = src.width, height = src.height;
  const Turn t{cosA, sinA, cx, cy, width, height};
  // An 8-byte read of a pair starting past this offset would leave the
  // buffer (only possible with three-byte pixels, in the last row).
  const __m256i lastSafe = _mm256_set1_epi32(static_cast<int32_t>(src.pixels.size()) - 8);
  const Lanes<8>::Double lanes = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int32_t y = 0; y < height; ++y) {
    const double dy = y - cy;
    const double dySin = dy * sinA, dyCos = dy * cosA;
    uint8_t *row = out + static_cast<size_t>(y) * width * bpp;
    for (int32_t x = 0; x < width; x += 8) {
      const Block8 b = Prepare<8, bpp, Ops>(t, lanes + static_cast<double>(x), dySin, dyCos);
      const int32_t n = width - x < 8 ? width - x : 8;
      if (bpp == 3 && _mm256_cmpgt_epi32_mask((__m256i)b.bottom, lastSafe) != 0)
        Finish<bpp, true>(pixels, b, n, row + x * bpp);
      else
        Finish<bpp, false>(pixels, b, n, row + x * bpp);
    }
  }
}

}  // namespace

void RotateRowsAvx512(const Image &src, double cosA, double sinA, double cx, double cy, uint8_t *out) {
  if (BytesPerPixel(src.mode) == 3)
    RotateRowsOf<3>(src, cosA, sinA, cx, cy, out);
  else
    RotateRowsOf<4>(src, cosA, sinA, cx, cy, out);
}

}  // namespace vsk

#if defined(__clang__)
#pragma clang attribute pop
#endif
