// Linear remap of four-channel bytes, eight destination pixels a step, for
// processors with AVX-512 (F, BW, DQ, VL and the byte permutes of VBMI).
// Every lane does the scalar kernel's operations in their order and
// precision (contraction is off), so the bits are those of the plain form:
// the carried integer part and the last-column rule on eight coordinates at
// once, then per channel, in double over the eight pixels,
// top = a + (b - a) fx, bottom = d0 + (d1 - d0) fx,
// v = ((bottom - top) fy + 0.5) + top, truncated.
#include <cstddef>
#include <cstdint>

#include "detail/rows.h"
#include "detail/simd_rows.h"
#include "remap/remap_kernels.h"

#if defined(PRIM_HAVE_AVX2_PATHS)

// GCC 12's AVX-512 conversions start from a self-initialised "undefined"
// vector, which -Wmaybe-uninitialized reports once inlined; nothing here
// reads an uninitialised value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#define PRIM_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi")))

namespace prim::remap {
namespace {

// 2^52: a byte in the low bits of its pattern is the double 2^52 + byte.
constexpr int64_t kTwo52Bits = 0x4330000000000000;
constexpr double kTwo52 = 4503599627370496.0;

// Integer parts and fractions of eight coordinates on one axis, with the
// 1e-7 carry and the last-column (or last-row) rule of the scalar kernel.
struct Cells {
  __m256i index;
  __m512d frac;
};

// Every v here is at least 0 and below 2^31 (a point of the accepted
// rectangle, or its corner). For those, trunc(double(v) + 1e-7) is trunc(v)
// but for one float: from 1 upward floats lie at least 2^-23 > 1e-7 apart,
// so the float below a whole number n >= 2 stays below it after the sum,
// and under 1 only 1 - 2^-24 gets within 1e-7 of 1. So the integer part is
// taken in single precision, plus one at 1 - 2^-24: the same integers as
// the sum in double, with fewer conversions.
PRIM_AVX512 inline Cells LinearCells(__m256 v, int32_t last) {
  const __m256i whole = _mm256_cvttps_epi32(v);
  const __mmask8 carry = _mm256_cmp_ps_mask(v, _mm256_set1_ps(0x1.fffffep-1f), _CMP_EQ_OQ);
  const __m256i carried = _mm256_mask_add_epi32(whole, carry, whole, _mm256_set1_epi32(1));
  const __mmask8 atEdge = _mm256_cmpge_epi32_mask(carried, _mm256_set1_epi32(last));
  // The difference in single precision, then widened.
  const __m512d inside = _mm512_cvtps_pd(_mm256_sub_ps(v, _mm256_cvtepi32_ps(carried)));
  return {_mm256_min_epi32(carried, _mm256_set1_epi32(last - 1)),
          _mm512_mask_blend_pd(atEdge, inside, _mm512_set1_pd(1.0))};
}

// Byte `first` + 8 k of `pairs` (a pixel and its right neighbour, 8 bytes,
// for each of the eight pixels k) as 2^52 plus that byte, in lane k.
PRIM_AVX512 inline __m512d Biased(__m512i pairs, int first) {
  const __m512i index =
      _mm512_add_epi64(_mm512_setr_epi64(0, 8, 16, 24, 32, 40, 48, 56), _mm512_set1_epi64(first));
  return _mm512_castsi512_pd(_mm512_mask_permutexvar_epi8(_mm512_set1_epi64(kTwo52Bits),
                                                          0x0101010101010101ull, index, pairs));
}

// Channel c of the eight pixels whose upper corners are `top` and lower
// corners `bottom`, as truncated integers. Differences of biased bytes are
// the exact differences of the bytes.
PRIM_AVX512 inline __m256i BlendChannel(__m512i top, __m512i bottom, int c, __m512d fx,
                                        __m512d fy) {
  const __m512d bias = _mm512_set1_pd(kTwo52);
  const __m512d a = Biased(top, c), b = Biased(top, c + 4);
  const __m512d d0 = Biased(bottom, c), d1 = Biased(bottom, c + 4);
  const __m512d upper =
      _mm512_add_pd(_mm512_sub_pd(a, bias), _mm512_mul_pd(_mm512_sub_pd(b, a), fx));
  const __m512d lower =
      _mm512_add_pd(_mm512_sub_pd(d0, bias), _mm512_mul_pd(_mm512_sub_pd(d1, d0), fx));
  const __m512d v = _mm512_add_pd(
      _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(lower, upper), fy), _mm512_set1_pd(0.5)), upper);
  return _mm512_cvttpd_epi32(v);
}

// The low byte of channel c of pixel k (dword k of channel c) goes to byte
// 4 k + c; channels 0 and 1 come from the first table, 2 and 3 from the
// second (indices 64 up).
PRIM_AVX512 inline __m256i Interleave(__m256i c0, __m256i c1, __m256i c2, __m256i c3) {
  alignas(64) static constexpr uint8_t kOrder[64] = {
      0,  32, 64, 96,  4,  36, 68, 100, 8,  40, 72, 104, 12, 44, 76, 108,
      16, 48, 80, 112, 20, 52, 84, 116, 24, 56, 88, 120, 28, 60, 92, 124};
  const __m512i first = _mm512_inserti64x4(_mm512_castsi256_si512(c0), c1, 1);
  const __m512i second = _mm512_inserti64x4(_mm512_castsi256_si512(c2), c3, 1);
  return _mm512_castsi512_si256(_mm512_permutex2var_epi8(first, _mm512_load_si512(kOrder), second));
}

// The bounds of accepted map points, as floats.
struct Accepted {
  __m256 loX, hiX, loY, hiY;
};

// Eight destination pixels ready to sample: which to write, the byte offset
// of each upper-left corner and the two fractions.
struct Block {
  __mmask8 ok;
  __m512i offset;
  __m512d fx, fy;
};

// Steps 1-3 for the n <= 8 map points at xr, yr.
PRIM_AVX512 inline Block Prepare(const float *xr, const float *yr, int32_t n, const Accepted &a,
                                 __m512i step, int32_t lastX, int32_t lastY) {
  // 1. The map points; a tail's missing lanes are not loaded.
  const __mmask8 live = static_cast<__mmask8>((1u << n) - 1);
  __m256 x, y;
  if (n == 8) {
    x = _mm256_loadu_ps(xr);
    y = _mm256_loadu_ps(yr);
  } else {
    x = _mm256_maskz_loadu_ps(live, xr);
    y = _mm256_maskz_loadu_ps(live, yr);
  }
  // 2. The acceptance test (a NaN fails every ordered comparison); refused
  // lanes sample the corner (xMin, yMin) and are not stored.
  const __mmask8 ok = _mm256_mask_cmp_ps_mask(live, x, a.loX, _CMP_GE_OQ) &
                      _mm256_cmp_ps_mask(x, a.hiX, _CMP_LE_OQ) &
                      _mm256_cmp_ps_mask(y, a.loY, _CMP_GE_OQ) &
                      _mm256_cmp_ps_mask(y, a.hiY, _CMP_LE_OQ);
  x = _mm256_mask_blend_ps(ok, a.loX, x);
  y = _mm256_mask_blend_ps(ok, a.loY, y);
  // 3. Cells, and the byte offset of each upper-left corner in 64 bits.
  const Cells cx = LinearCells(x, lastX), cy = LinearCells(y, lastY);
  const __m512i offset = _mm512_add_epi64(_mm512_mul_epi32(_mm512_cvtepi32_epi64(cy.index), step),
                                          _mm512_slli_epi64(_mm512_cvtepi32_epi64(cx.index), 2));
  return {ok, offset, cx.frac, cy.frac};
}

// The 8 bytes at row + at[k] for k = 0..7, in order.
PRIM_AVX512 inline __m512i Corners(const uint8_t *row, const int64_t *at) {
  __m128i pair[4];
  for (int k = 0; k < 4; ++k) {
    const __m128d lo =
        _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + at[2 * k])));
    pair[k] =
        _mm_castpd_si128(_mm_loadh_pd(lo, reinterpret_cast<const double *>(row + at[2 * k + 1])));
  }
  const __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(pair[0]), pair[1], 1);
  const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(pair[2]), pair[3], 1);
  return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// A block with its corners read.
struct Sampled {
  __mmask8 ok;
  __m512i top, bottom;
  __m512d fx, fy;
};

// Step 4: each corner pixel with its right neighbour, upper and lower row.
PRIM_AVX512 inline Sampled Sample(const Block &b, const uint8_t *src, int32_t srcStep) {
  alignas(64) int64_t at[8];
  _mm512_store_si512(at, b.offset);
  return {b.ok, Corners(src, at), Corners(src + srcStep, at), b.fx, b.fy};
}

// Step 5: the four channels, back in pixel order, stored where accepted.
PRIM_AVX512 inline void Finish(const Sampled &s, uint8_t *out) {
  const __m256i bytes = Interleave(
      BlendChannel(s.top, s.bottom, 0, s.fx, s.fy), BlendChannel(s.top, s.bottom, 1, s.fx, s.fy),
      BlendChannel(s.top, s.bottom, 2, s.fx, s.fy), BlendChannel(s.top, s.bottom, 3, s.fx, s.fy));
  _mm256_mask_storeu_epi32(out, s.ok, bytes);
}

}  // namespace

PRIM_AVX512 __attribute__((flatten)) void RemapLinear8uC4Avx512(
    const void *srcV, int32_t srcStep, void *dstV, int32_t dstStep, const float *xMap,
    int32_t xMapStep, const float *yMap, int32_t yMapStep, int32_t width, int32_t height,
    int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t lastX, int32_t lastY) {
  const auto *src = static_cast<const uint8_t *>(srcV);
  auto *dst = static_cast<uint8_t *>(dstV);
  const Accepted accepted{
      _mm256_set1_ps(static_cast<float>(xMin)), _mm256_set1_ps(static_cast<float>(xMax)),
      _mm256_set1_ps(static_cast<float>(yMin)), _mm256_set1_ps(static_cast<float>(yMax))};
  const __m512i step = _mm512_set1_epi64(srcStep);
  for (int32_t j = 0; j < height; ++j) {
    const float *xr = detail::RowAt(xMap, j, xMapStep);
    const float *yr = detail::RowAt(yMap, j, yMapStep);
    uint8_t *d = detail::RowAt(dst, j, dstStep);
    // Three blocks in flight: the blend of one, the corners of the next and
    // the cells of the one after, so the chains of dependent steps overlap.
    auto prepare = [&](std::ptrdiff_t i) PRIM_AVX512 {
      return Prepare(xr + i, yr + i, width - i < 8 ? int32_t(width - i) : 8, accepted, step, lastX,
                     lastY);
    };
    Sampled sampled = Sample(prepare(0), src, srcStep);
    Block prepared = width > 8 ? prepare(8) : Block{};
    for (std::ptrdiff_t i = 0; i < width; i += 8) {
      const Sampled current = sampled;
      if (width - i > 8) {
        sampled = Sample(prepared, src, srcStep);
        if (width - i > 16) prepared = prepare(i + 16);
      }
      if (current.ok != 0) Finish(current, d + i * 4);
    }
  }
}

}  // namespace prim::remap

#endif
