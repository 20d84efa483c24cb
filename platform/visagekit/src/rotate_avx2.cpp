// The rotation four output pixels a step, for three- and four-byte pixels
// on processors with AVX2: the steps of the AVX-512 form (see
// rotate_avx512.cpp) on four lanes, so the bytes are again those of the
// plain form. Without byte permutes across the vector, the bytes of each
// channel are moved into place within each half and given the pattern of
// 2^52 by an OR.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rotate_forms.h"

#define VSK_AVX2 __attribute__((target("avx2")))

namespace vsk {
namespace {

constexpr int64_t kTwo52Bits = 0x4330000000000000;
constexpr double kTwo52 = 4503599627370496.0;

struct Turn {
  __m256d cosA, sinA, cx, cy, lastX, lastY;
  __m128i lastColumn, lastRow, pairColumn, rowBytes;
};

// Four output pixels ready to sample: the byte offsets of the left corner of
// each upper and lower pair, and the two fractions.
struct Block {
  __m128i top, bottom;
  __m256d fx, fy;
};

// Steps 1-3, as in the AVX-512 form.
template <int32_t bpp>
VSK_AVX2 inline Block Prepare(const Turn &t, __m256d xs, __m256d dySin, __m256d dyCos) {
  // 1. The source position; the sign flip is exact, -0 included.
  const __m256d dx = _mm256_sub_pd(xs, t.cx);
  const __m256d minusDx = _mm256_xor_pd(dx, _mm256_set1_pd(-0.0));
  __m256d sx = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, t.cosA), dySin), t.cx);
  __m256d sy = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(minusDx, t.sinA), dyCos), t.cy);
  // 2. Clamped as std::clamp does (max(lo, v) is lo > v ? lo : v).
  const __m256d zero = _mm256_setzero_pd();
  sx = _mm256_min_pd(t.lastX, _mm256_max_pd(zero, sx));
  sy = _mm256_min_pd(t.lastY, _mm256_max_pd(zero, sy));
  // 3. Integer parts, fractions and pairs; on the last column the pair
  // starts one pixel left with fx = 1, giving the same top.
  const __m128i x0 = _mm256_cvttpd_epi32(sx), y0 = _mm256_cvttpd_epi32(sy);
  const __m256d fx = _mm256_sub_pd(sx, _mm256_cvtepi32_pd(x0));
  const __m256d fy = _mm256_sub_pd(sy, _mm256_cvtepi32_pd(y0));
  const __m256d lastColumn = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpgt_epi32(x0, t.pairColumn)));
  const __m128i y1 = _mm_min_epi32(_mm_add_epi32(y0, _mm_set1_epi32(1)), t.lastRow);
  const __m128i column = _mm_mullo_epi32(_mm_min_epi32(x0, t.pairColumn), _mm_set1_epi32(bpp));
  return {_mm_add_epi32(_mm_mullo_epi32(y0, t.rowBytes), column),
          _mm_add_epi32(_mm_mullo_epi32(y1, t.rowBytes), column),
          _mm256_blendv_pd(fx, _mm256_set1_pd(1.0), lastColumn), fy};
}

// The 8 bytes at pixels + at[k] for k = 0..3; with `guarded` only the
// first 2 bpp bytes are read (the rest are 0).
template <int32_t bpp, bool guarded>
VSK_AVX2 inline __m256i Pairs(const uint8_t *pixels, const int32_t *at) {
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
VSK_AVX2 inline __m256i ByteIndex(int byte) {
  return _mm256_set1_epi64x(static_cast<int64_t>(0xffffffffffffff00ull | static_cast<uint64_t>(byte)));
}
VSK_AVX2 inline __m256d Biased(__m256i pairs, int first) {
  const __m256i index = _mm256_blend_epi32(ByteIndex(first), ByteIndex(first + 8), 0xcc);
  return _mm256_castsi256_pd(
      _mm256_or_si256(_mm256_shuffle_epi8(pairs, index), _mm256_set1_epi64x(kTwo52Bits)));
}

// 4. Channel c of the four pixels, rounded as ToByte does.
template <int32_t bpp>
VSK_AVX2 inline __m128i Channel(__m256i top, __m256i bottom, int c, __m256d fx, __m256d fy) {
  const __m256d bias = _mm256_set1_pd(kTwo52);
  const __m256d a = Biased(top, c), b = Biased(top, c + bpp);
  const __m256d lc = Biased(bottom, c), d = Biased(bottom, c + bpp);
  const __m256d upper = _mm256_add_pd(_mm256_sub_pd(a, bias), _mm256_mul_pd(_mm256_sub_pd(b, a), fx));
  const __m256d lower = _mm256_add_pd(_mm256_sub_pd(lc, bias), _mm256_mul_pd(_mm256_sub_pd(d, lc), fx));
  const __m256d v = _mm256_add_pd(upper, _mm256_mul_pd(_mm256_sub_pd(lower, upper), fy));
  // v + 0.5 held to 0..255: max(t, 0) is t > 0 ? t : 0 (NaN gives 0).
  __m256d t = _mm256_add_pd(v, _mm256_set1_pd(0.5));
  t = _mm256_min_pd(_mm256_max_pd(t, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
  return _mm256_cvttpd_epi32(t);
}

// Steps 4-5 for a prepared block: `n` <= 4 pixels written at `out`.
template <int32_t bpp, bool guarded>
VSK_AVX2 inline void Finish(const uint8_t *pixels, const Block &b, int32_t n, uint8_t *out) {
  alignas(16) int32_t at[4];
  _mm_store_si128(reinterpret_cast<__m128i *>(at), b.top);
  const __m256i top = Pairs<bpp, guarded>(pixels, at);
  _mm_store_si128(reinterpret_cast<__m128i *>(at), b.bottom);
  const __m256i bottom = Pairs<bpp, guarded>(pixels, at);
  // 5. Channel c in byte c of each pixel's dword, then (three-byte pixels)
  // the dwords' low three bytes packed together.
  __m128i packed = Channel<bpp>(top, bottom, 0, b.fx, b.fy);
  for (int c = 1; c < bpp; ++c)
    packed = _mm_or_si128(packed, _mm_slli_epi32(Channel<bpp>(top, bottom, c, b.fx, b.fy), 8 * c));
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
VSK_AVX2 void RotateRowsOf(const Image &src, double cosA, double sinA, double cx, double cy, uint8_t *out) {
  const uint8_t *pixels = src.pixels.data();
  const int32_t width = src.width, height = src.height;
  const Turn t{_mm256_set1_pd(cosA),
               _mm256_set1_pd(sinA),
               _mm256_set1_pd(cx),
               _mm256_set1_pd(cy),
               _mm256_set1_pd(static_cast<double>(width - 1)),
               _mm256_set1_pd(static_cast<double>(height - 1)),
               _mm_set1_epi32(width - 1),
               _mm_set1_epi32(height - 1),
               _mm_set1_epi32(width - 2),
               _mm_set1_epi32(width * bpp)};
  // An 8-byte read of a pair starting past this offset would leave the
  // buffer (only possible with three-byte pixels, in the last row).
  const __m128i lastSafe = _mm_set1_epi32(static_cast<int32_t>(src.pixels.size()) - 8);
  const __m256d lanes = _mm256_setr_pd(0, 1, 2, 3);
  for (int32_t y = 0; y < height; ++y) {
    const double dy = y - cy;
    const __m256d dySin = _mm256_set1_pd(dy * sinA), dyCos = _mm256_set1_pd(dy * cosA);
    uint8_t *row = out + static_cast<size_t>(y) * width * bpp;
    for (int32_t x = 0; x < width; x += 4) {
      const Block b = Prepare<bpp>(t, _mm256_add_pd(_mm256_set1_pd(x), lanes), dySin, dyCos);
      const int32_t n = width - x < 4 ? width - x : 4;
      if (bpp == 3 && _mm_movemask_epi8(_mm_cmpgt_epi32(b.bottom, lastSafe)) != 0)
        Finish<bpp, true>(pixels, b, n, row + x * bpp);
      else
        Finish<bpp, false>(pixels, b, n, row + x * bpp);
    }
  }
}

}  // namespace

VSK_AVX2 void RotateRowsAvx2(const Image &src, double cosA, double sinA, double cx, double cy, uint8_t *out) {
  if (BytesPerPixel(src.mode) == 3)
    RotateRowsOf<3>(src, cosA, sinA, cx, cy, out);
  else
    RotateRowsOf<4>(src, cosA, sinA, cx, cy, out);
}

}  // namespace vsk
