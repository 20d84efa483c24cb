// The rotation four output pixels a step, for three- and four-byte pixels
// on processors with AVX2: the shared steps (rotate_steps.h) on four
// lanes. Without byte permutes across the vector, the bytes of each
// channel are moved into place within each half and given the pattern of
// 2^52 by an OR.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rotate_forms.h"

// Everything below, the shared steps included, is built for these
// instructions (GCC and Clang each by their own pragma); the form runs
// only where the processor has them.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif

#include "rotate_steps.h"

namespace vsk {
namespace {

using namespace rotate_steps;
using Block4 = Block<4>;
using Double = Lanes<4>::Double;

// Max(a, b) = a > b ? a : b and Min(a, b) = a < b ? a : b.
struct Ops {
  static Double Max(Double a, Double b) { return (Double)_mm256_max_pd((__m256d)a, (__m256d)b); }
  static Double Min(Double a, Double b) { return (Double)_mm256_min_pd((__m256d)a, (__m256d)b); }
};

// The 8 bytes at pixels + at[k] for k = 0..3; with `guarded` only the
// first 2 bpp bytes are read (the rest are 0).
template <int32_t bpp, bool guarded>
inline __m256i Pairs(const uint8_t *pixels, const int32_t *at) {
  __m128i two[2];
  for (int k = 0; k < 2; ++k) {
    const uint8_t *p = pixels + at[2 * k], *q = pixels + at[2 * k + 1];
    if constexpr (guarded) {
      uint64_t lo = 0, hi = 0;
      std::memcpy(&lo, p, 2 * bpp);
      std::memcpy(&hi, q, 2 * bpp);
      two[k] = _mm_set_epi64x(static_cast<int64_t>(hi), static_cast<int64_t>(lo));
    } else {
      const __m128d lo = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
      two[k] = _mm_castpd_si128(_mm_loadh_pd(lo, reinterpret_cast<const double *>(q)));
    }
  }
  return _mm256_inserti128_si256(_mm256_castsi128_si256(two[0]), two[1], 1);
}

// Byte `first` of each quadword of `pairs` as 2^52 plus that byte. The
// shuffle indexes bytes within each 16-byte half (an index with its top bit
// set gives 0).
inline __m256i ByteIndex(int byte) {
  return _mm256_set1_epi64x(static_cast<int64_t>(0xffffffffffffff00ull | static_cast<uint64_t>(byte)));
}
inline Lanes<4>::Double Biased(__m256i pairs, int first) {
  const __m256i index = _mm256_blend_epi32(ByteIndex(first), ByteIndex(first + 8), 0xcc);
  return (Lanes<4>::Double)_mm256_castsi256_pd(
      _mm256_or_si256(_mm256_shuffle_epi8(pairs, index), _mm256_set1_epi64x(kTwo52Bits)));
}

// Step 4 for channel c of the four pixels whose upper pairs are `top` and
// lower pairs `bottom`.
template <int32_t bpp>
inline __m128i Channel(__m256i top, __m256i bottom, int c, const Block4 &b) {
  return (__m128i)Blend<4, Ops>(Biased(top, c), Biased(top, c + bpp), Biased(bottom, c),
                                Biased(bottom, c + bpp), b.fx, b.fy);
}

// Steps 4-5 for a prepared block: `n` <= 4 pixels written at `out`.
template <int32_t bpp, bool guarded>
inline void Finish(const uint8_t *pixels, const Block4 &b, int32_t n, uint8_t *out) {
  alignas(16) int32_t at[4];
  _mm_store_si128(reinterpret_cast<__m128i *>(at), (__m128i)b.top);
  const __m256i top = Pairs<bpp, guarded>(pixels, at);
  _mm_store_si128(reinterpret_cast<__m128i *>(at), (__m128i)b.bottom);
  const __m256i bottom = Pairs<bpp, guarded>(pixels, at);
  // 5. Channel c in byte c of each pixel's dword, then (three-byte pixels)
  // the dwords' low three bytes packed together.
  __m128i packed = Channel<bpp>(top, bottom, 0, b);
  for (int c = 1; c < bpp; ++c)
    packed = _mm_or_si128(packed, _mm_slli_epi32(Channel<bpp>(top, bottom, c, b), 8 * c));
  if constexpr (bpp == 3)
    packed = _mm_shuffle_epi8(packed, _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
  alignas(16) uint8_t bytes[16];
  _mm_store_si128(reinterpret_cast<__m128i *>(bytes), packed);
  if (n == 4)
    std::memcpy(out, bytes, 4 * bpp);
  else
    std::memcpy(out, bytes, static_cast<size_t>(n) * bpp);
}

template <int32_t bpp>
void RotateRowsOf(const Image &src, double cosA, double sinA, double cx, double cy, uint8_t *out) {
  const uint8_t *pixels = src.pixels.data();
  const int32_t width = src.width, height = src.height;
  const Turn t{cosA, sinA, cx, cy, width, height};
  // An 8-byte read of a pair starting past this offset would leave the
  // buffer (only possible with three-byte pixels, in the last row).
  const __m128i lastSafe = _mm_set1_epi32(static_cast<int32_t>(src.pixels.size()) - 8);
  const Lanes<4>::Double lanes = {0, 1, 2, 3};
  for (int32_t y = 0; y < height; ++y) {
    const double dy = y - cy;
    const double dySin = dy * sinA, dyCos = dy * cosA;
    uint8_t *row = out + static_cast<size_t>(y) * width * bpp;
    for (int32_t x = 0; x < width; x += 4) {
      const Block4 b = Prepare<4, bpp, Ops>(t, lanes + static_cast<double>(x), dySin, dyCos);
      const int32_t n = width - x < 4 ? width - x : 4;
      if (bpp == 3 && _mm_movemask_epi8(_mm_cmpgt_epi32((__m128i)b.bottom, lastSafe)) != 0)
        Finish<bpp, true>(pixels, b, n, row + x * bpp);
      else
        Finish<bpp, false>(pixels, b, n, row + x * bpp);
    }
  }
}

}  // namespace

void RotateRowsAvx2(const Image &src, double cosA, double sinA, double cx, double cy, uint8_t *out) {
  if (BytesPerPixel(src.mode) == 3)
    RotateRowsOf<3>(src, cosA, sinA, cx, cy, out);
  else
    RotateRowsOf<4>(src, cosA, sinA, cx, cy, out);
}

}  // namespace vsk

#if defined(__clang__)
#pragma clang attribute pop
#endif
