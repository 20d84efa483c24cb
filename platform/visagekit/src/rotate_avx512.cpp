// The rotation eight output pixels a step, for three- and four-byte pixels
// on processors with AVX-512 (F, BW, DQ, VL and the byte permutes of VBMI).
// Every lane does the plain form's operations in their order and precision
// (contraction is off), so the bytes are those of the plain form: the
// source positions, their clamps, integer parts and fractions for eight
// pixels in vectors, then per channel, in double over the eight pixels,
// top = a + (b - a) fx, bottom = c + (d - c) fx, v = top + (bottom - top) fy,
// rounded to a byte as ToByte does.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "rotate_forms.h"

// GCC 12's AVX-512 conversions start from a self-initialised "undefined"
// vector, which -Wmaybe-uninitialized reports once inlined; nothing here
// reads an uninitialised value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#define VSK_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi")))

namespace vsk {
namespace {

// 2^52: a byte in the low bits of its pattern is the double 2^52 + byte.
constexpr int64_t kTwo52Bits = 0x4330000000000000;
constexpr double kTwo52 = 4503599627370496.0;

// The turn and the picture, as the row loop uses them.
struct Turn {
  __m512d cosA, sinA, cx, cy, lastX, lastY;
  __m256i lastColumn, lastRow, pairColumn, rowBytes;
};

// Eight output pixels ready to sample: the byte offsets of the left corner
// of each upper and lower pair, and the two fractions.
struct Block {
  __m256i top, bottom;
  __m512d fx, fy;
};

// Steps 1-3 for the pixels x .. x + 7 (as doubles in `xs`) of the row
// whose dy * sinA and dy * cosA are given.
template <int32_t bpp>
VSK_AVX512 inline Block Prepare(const Turn &t, __m512d xs, __m512d dySin, __m512d dyCos) {
  // 1. The source position: sx = dx cosA + dy sinA + cx,
  // sy = -dx sinA + dy cosA + cy (the sign flip is exact, -0 included).
  const __m512d dx = _mm512_sub_pd(xs, t.cx);
  const __m512d minusDx = _mm512_xor_pd(dx, _mm512_set1_pd(-0.0));
  __m512d sx = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(dx, t.cosA), dySin), t.cx);
  __m512d sy = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(minusDx, t.sinA), dyCos), t.cy);
  // 2. Clamped as std::clamp does: max(lo, v) is lo > v ? lo : v, min(hi, v)
  // is hi < v ? hi : v, a NaN passed on as by the comparisons of the clamp.
  const __m512d zero = _mm512_setzero_pd();
  sx = _mm512_min_pd(t.lastX, _mm512_max_pd(zero, sx));
  sy = _mm512_min_pd(t.lastY, _mm512_max_pd(zero, sy));
  // 3. Integer parts and fractions. The upper and lower rows are y0 and
  // min(y0 + 1, height - 1). A pair starts at min(x0, width - 2): on the
  // last column (x0 = width - 1, so fx = 0 and top = a exactly) the pair
  // starts one pixel left and fx becomes 1, so that top = a' + (b' - a')
  // is b' = a exactly, the same value; every read stays inside the row.
  const __m256i x0 = _mm512_cvttpd_epi32(sx), y0 = _mm512_cvttpd_epi32(sy);
  const __m512d fx = _mm512_sub_pd(sx, _mm512_cvtepi32_pd(x0));
  const __m512d fy = _mm512_sub_pd(sy, _mm512_cvtepi32_pd(y0));
  const __mmask8 lastColumn = _mm256_cmpge_epi32_mask(x0, t.lastColumn);
  const __m256i y1 = _mm256_min_epi32(_mm256_add_epi32(y0, _mm256_set1_epi32(1)), t.lastRow);
  const __m256i column = _mm256_mullo_epi32(_mm256_min_epi32(x0, t.pairColumn), _mm256_set1_epi32(bpp));
  return {_mm256_add_epi32(_mm256_mullo_epi32(y0, t.rowBytes), column),
          _mm256_add_epi32(_mm256_mullo_epi32(y1, t.rowBytes), column),
          _mm512_mask_blend_pd(lastColumn, fx, _mm512_set1_pd(1.0)), fy};
}

// The 8 bytes at pixels + at[k] for k = 0..7, in order; with `guarded`
// only the first 2 bpp bytes are read (the rest are 0), for pairs that end
// within 8 bytes of the buffer's end.
template <int32_t bpp, bool guarded>
VSK_AVX512 inline __m512i Pairs(const uint8_t *pixels, const int32_t *at) {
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
VSK_AVX512 inline __m512d Biased(__m512i pairs, int first) {
  const __m512i index =
      _mm512_add_epi64(_mm512_setr_epi64(0, 8, 16, 24, 32, 40, 48, 56), _mm512_set1_epi64(first));
  return _mm512_castsi512_pd(
      _mm512_mask_permutexvar_epi8(_mm512_set1_epi64(kTwo52Bits), 0x0101010101010101ull, index, pairs));
}

// 4. Channel c of the eight pixels whose upper pairs are `top` and lower
// pairs `bottom`, rounded as ToByte does, as 32-bit integers. Differences of
// biased bytes are the exact differences of the bytes.
template <int32_t bpp>
VSK_AVX512 inline __m256i Channel(__m512i top, __m512i bottom, int c, __m512d fx, __m512d fy) {
  const __m512d bias = _mm512_set1_pd(kTwo52);
  const __m512d a = Biased(top, c), b = Biased(top, c + bpp);
  const __m512d lc = Biased(bottom, c), d = Biased(bottom, c + bpp);
  const __m512d upper = _mm512_add_pd(_mm512_sub_pd(a, bias), _mm512_mul_pd(_mm512_sub_pd(b, a), fx));
  const __m512d lower = _mm512_add_pd(_mm512_sub_pd(lc, bias), _mm512_mul_pd(_mm512_sub_pd(d, lc), fx));
  const __m512d v = _mm512_add_pd(upper, _mm512_mul_pd(_mm512_sub_pd(lower, upper), fy));
  // v + 0.5 held to 0..255: max(t, 0) is t > 0 ? t : 0 (NaN gives 0) and
  // min(t, 255) is t < 255 ? t : 255.
  __m512d t = _mm512_add_pd(v, _mm512_set1_pd(0.5));
  t = _mm512_min_pd(_mm512_max_pd(t, _mm512_setzero_pd()), _mm512_set1_pd(255.0));
  return _mm512_cvttpd_epi32(t);
}

// 5. The channels' low bytes in pixel order: byte bpp k + c is the low byte
// of dword k of channel c; channels 0 and 1 come from the first table, 2
// and 3 from the second (indices 64 up).
template <int32_t bpp>
VSK_AVX512 inline __m256i Interleave(__m256i c0, __m256i c1, __m256i c2, __m256i c3) {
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
VSK_AVX512 inline void Finish(const uint8_t *pixels, const Block &b, int32_t n, uint8_t *out) {
  alignas(32) int32_t at[8];
  _mm256_store_si256(reinterpret_cast<__m256i *>(at), b.top);
  const __m512i top = Pairs<bpp, guarded>(pixels, at);
  _mm256_store_si256(reinterpret_cast<__m256i *>(at), b.bottom);
  const __m512i bottom = Pairs<bpp, guarded>(pixels, at);
  const __m256i c0 = Channel<bpp>(top, bottom, 0, b.fx, b.fy);
  const __m256i c1 = Channel<bpp>(top, bottom, 1, b.fx, b.fy);
  const __m256i c2 = Channel<bpp>(top, bottom, 2, b.fx, b.fy);
  const __m256i c3 = bpp == 4 ? Channel<bpp>(top, bottom, 3, b.fx, b.fy) : _mm256_setzero_si256();
  const __m256i bytes = Interleave<bpp>(c0, c1, c2, c3);
  _mm256_mask_storeu_epi8(out, static_cast<__mmask32>((uint64_t{1} << (n * bpp)) - 1), bytes);
}

template <int32_t bpp>
VSK_AVX512 void RotateRowsOf(const Image &src, double cosA, double sinA, double cx, double cy, uint8_t *out) {
  const uint8_t *pixels = src.pixels.data();
  const int32_t width = src.width, height = src.height;
  const Turn t{_mm512_set1_pd(cosA),
               _mm512_set1_pd(sinA),
               _mm512_set1_pd(cx),
               _mm512_set1_pd(cy),
               _mm512_set1_pd(static_cast<double>(width - 1)),
               _mm512_set1_pd(static_cast<double>(height - 1)),
               _mm256_set1_epi32(width - 1),
               _mm256_set1_epi32(height - 1),
               _mm256_set1_epi32(width - 2),
               _mm256_set1_epi32(width * bpp)};
  // An 8-byte read of a pair starting past this offset would leave the
  // buffer (only possible with three-byte pixels, in the last row).
  const __m256i lastSafe = _mm256_set1_epi32(static_cast<int32_t>(src.pixels.size()) - 8);
  const __m512d lanes = _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7);
  for (int32_t y = 0; y < height; ++y) {
    const double dy = y - cy;
    const __m512d dySin = _mm512_set1_pd(dy * sinA), dyCos = _mm512_set1_pd(dy * cosA);
    uint8_t *row = out + static_cast<size_t>(y) * width * bpp;
    for (int32_t x = 0; x < width; x += 8) {
      const Block b = Prepare<bpp>(t, _mm512_add_pd(_mm512_set1_pd(x), lanes), dySin, dyCos);
      const int32_t n = width - x < 8 ? width - x : 8;
      if (bpp == 3 && _mm256_cmpgt_epi32_mask(b.bottom, lastSafe) != 0)
        Finish<bpp, true>(pixels, b, n, row + x * bpp);
      else
        Finish<bpp, false>(pixels, b, n, row + x * bpp);
    }
  }
}

}  // namespace

VSK_AVX512 void RotateRowsAvx512(const Image &src, double cosA, double sinA, double cx, double cy,
                                 uint8_t *out) {
  if (BytesPerPixel(src.mode) == 3)
    RotateRowsOf<3>(src, cosA, sinA, cx, cy, out);
  else
    RotateRowsOf<4>(src, cosA, sinA, cx, cy, out);
}

}  // namespace vsk
